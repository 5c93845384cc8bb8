// Text input, lists, scroll positions and page turns: the widgets whose state the screens read
// back (the code field's length, where a list put its rows, which page is showing).
#include <string>
#include <vector>

#include "Engine/UIButton.h"
#include "Engine/UICheckBox.h"
#include "Engine/UIImageView.h"
#include "Engine/UIListView.h"
#include "Engine/UILoadingBar.h"
#include "Engine/UIScrollView.h"
#include "Engine/UITextField.h"
#include "UiFixture.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::ListView;
using engine::ui::PageView;
using engine::ui::ScrollView;
using engine::ui::TextField;
using engine::ui::TextFieldEventType;

using ContainersTest = UiFixture;

TEST_F(ContainersTest, TextFieldKeepsItsMaximumLengthAndReportsEdits) {
    TextField* field = TextField::create("code", "Arial", 20);
    field->setMaxLength(4);
    field->setPosition(Vec2(320, 500));
    scene->addChild(field);
    std::vector<TextFieldEventType> events;
    field->addEventListener([&](engine::Ref*, TextFieldEventType type) { events.push_back(type); });

    EXPECT_FALSE(field->insertText("ab"));  // not attached yet
    dispatcher->tap(Vec2(320, 500));        // the placeholder is what is hit
    EXPECT_TRUE(field->isAttached());
    EXPECT_EQ(TextField::getAttached(), field);
    EXPECT_TRUE(TextField::getAttached()->insertText("ab"));
    EXPECT_TRUE(field->insertText("c\xE4\xB8\xADxyz"));  // "c", one CJK code point, then too long
    EXPECT_EQ(field->getString(), "abc\xE4\xB8\xAD");
    EXPECT_EQ(field->getStringLength(), 4u);
    EXPECT_FALSE(field->insertText("d"));  // full: nothing inserted, no event
    EXPECT_TRUE(field->deleteBackward());  // the whole CJK code point goes
    EXPECT_EQ(field->getString(), "abc");
    field->setString("");
    EXPECT_FALSE(field->deleteBackward());
    field->detachWithIME();
    EXPECT_EQ(TextField::getAttached(), nullptr);
    EXPECT_EQ(events, (std::vector<TextFieldEventType>{TextFieldEventType::AttachWithIME, TextFieldEventType::InsertText,
                                                       TextFieldEventType::InsertText,
                                                       TextFieldEventType::DeleteBackward,
                                                       TextFieldEventType::DetachWithIME}));

    // Only one field takes input; a removed field lets go of it.
    TextField* other = TextField::create("name", "Arial", 20);
    scene->addChild(other);
    field->attachWithIME();
    other->attachWithIME();
    EXPECT_FALSE(field->isAttached());
    other->removeFromParent();
    EXPECT_EQ(TextField::getAttached(), nullptr);
}

// A vertical list in a 200 x 300 view of 100 x 40 rows (rows are 50 x 50 icons here).
class ListTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        list = ListView::create();
        list->setContentSize(Size(200, 300));
        list->setItemsMargin(10);
        list->setPosition(Vec2(100, 100));
        scene->addChild(list);
        model = engine::ui::ImageView::create("img/icon.png");
    }
    void fill(int count) {
        list->setItemModel(model);
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(list->pushBackDefaultItem());
            list->getItem(i)->setTag(i);
        }
    }
    ListView* list = nullptr;
    engine::ui::ImageView* model = nullptr;
};

TEST_F(ListTest, ItemsStackFromTheTopWithMarginsAndGravity) {
    fill(8);  // 8 x 50 + 7 x 10 = 470
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 470));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 300 - 470));  // at the top
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 470 - 25));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(100, 470 - 25 - 60));
    list->setGravity(engine::ui::ListViewGravity::Left);
    EXPECT_EQ(list->getItem(7)->getPosition(), Vec2(25, 25));

    // A short list fills the view from the top.
    list->removeAllItems();
    fill(2);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));
    EXPECT_EQ(list->getItem(0)->getPositionY(), 275);
}

TEST_F(ListTest, InsertRemoveAndJump) {
    fill(8);  // 470 high in a 300 view: the container moves within -170..0
    list->jumpToItem(2);  // its top (470 - 120) at the view's top
    EXPECT_EQ(list->getInnerContainerPosition().y, 300 - 350);
    list->jumpToItem(7);  // as far as the container goes
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
    list->jumpToItem(8);  // ignored
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
    engine::ui::ImageView* extra = engine::ui::ImageView::create("img/icon.png");
    extra->setTag(100);
    list->insertCustomItem(extra, 1);
    EXPECT_EQ(list->getIndex(extra), 1);
    EXPECT_EQ(list->getItem(2)->getTag(), 1);
    EXPECT_EQ(extra->getPositionY(), list->getInnerContainerSize().height - 25 - 60);
    list->removeItem(0);
    EXPECT_EQ(list->getItem(0), extra);
    list->removeItem(42);  // ignored
    list->removeLastItem();
    EXPECT_EQ(list->getItemCount(), 7u);  // extra + items 1..6
    EXPECT_EQ(list->getItem(7), nullptr);
    // Removing a row some other way does not leave it in the list.
    list->getItem(6)->removeFromParent();
    EXPECT_EQ(list->getItemCount(), 6u);

    // 6 rows: 6 x 50 + 5 x 10 = 350 in a 300 view, so the container moves 0..50.
    list->refreshView();
    ASSERT_EQ(list->getInnerContainerSize().height, 350);
    list->jumpToTop();
    EXPECT_EQ(list->getInnerContainerPosition().y, -50);
    list->jumpToPercentVertical(50);
    EXPECT_EQ(list->getInnerContainerPosition().y, -25);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 50);
}

TEST_F(ListTest, DraggingScrollsAndTakesTheTouchFromARowButton) {
    list->setItemModel(engine::ui::Button::create("img/button.png"));
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(list->pushBackDefaultItem());
        auto* row = static_cast<engine::ui::Button*>(list->getItem(i));
        row->addTouchEventListener([&seen, i](engine::Ref*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TouchEventType::Ended) seen.push_back("click " + std::to_string(i));
            if (type == engine::ui::TouchEventType::Canceled) seen.push_back("cancel " + std::to_string(i));
        });
    }
    // 10 x 40 + 9 x 10 = 490; at the top the container is at y = -190.
    ASSERT_EQ(list->getInnerContainerPosition().y, -190);
    // The first row spans world y 380..400 visible part; a tap on it clicks.
    dispatcher->tap(Vec2(200, 385));
    EXPECT_EQ(seen, std::vector<std::string>{"click 0"});
    EXPECT_EQ(list->getCurSelectedIndex(), 0);
    // A drag up from the same row scrolls by the drag and cancels the row.
    seen.clear();
    dispatcher->drag(Vec2(200, 385), Vec2(200, 485), 5);
    EXPECT_EQ(seen, std::vector<std::string>{"cancel 0"});
    // Once past the threshold every move of the finger moves the container, the first one too.
    EXPECT_EQ(list->getInnerContainerPosition().y, -190 + 100);
    // Dragging far is clamped at the bottom.
    dispatcher->drag(Vec2(200, 150), Vec2(200, 1000), 10);
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
}

TEST_F(ContainersTest, ScrollViewScrollsOverTimeAndClampsItsContainer) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(300, 200));
    view->setInnerContainerSize(Size(100, 1000));
    scene->addChild(view);
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 1000));  // never narrower than the view
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -800));
    view->setInnerContainerPosition(Vec2(50, 100));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    std::vector<engine::ui::ScrollEventType> edges;
    view->addEventListener([&](engine::Ref*, engine::ui::ScrollEventType type) {
        if (type != engine::ui::ScrollEventType::Scrolling) edges.push_back(type);
    });
    view->scrollToTop(0.5f, false);
    EXPECT_TRUE(view->isAutoScrolling());
    // An action's first step starts it: 15 steps of 1/60 s later it is halfway, 30 later done.
    frames(16);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -400);
    frames(14);
    EXPECT_TRUE(view->isAutoScrolling());
    frames(1);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -800);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(edges, std::vector<engine::ui::ScrollEventType>{engine::ui::ScrollEventType::ScrollToTop});
    // Growing the container keeps its top where it was.
    view->setInnerContainerSize(Size(300, 1200));
    EXPECT_EQ(view->getInnerContainerPosition().y, -1000);
}

TEST_F(ContainersTest, PagesTurnByDragAndReportTheTurnWhenItEnds) {
    PageView* pages = PageView::create();
    pages->setContentSize(Size(400, 300));
    scene->addChild(pages);
    for (int i = 0; i < 3; ++i) pages->addPage(engine::ui::Layout::create());
    ASSERT_EQ(pages->getPages().size(), 3u);
    EXPECT_EQ(pages->getPage(2)->getPosition(), Vec2(800, 0));
    EXPECT_EQ(pages->getPage(1)->getContentSize(), Size(400, 300));
    std::vector<int> turns;
    pages->addEventListener([&](engine::Ref*, engine::ui::PageViewEventType) { turns.push_back(pages->getCurrentPageIndex()); });

    dispatcher->drag(Vec2(300, 150), Vec2(250, 150), 5);  // 50 < 100: settles back
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getInnerContainerPosition().x, 0);
    dispatcher->drag(Vec2(350, 150), Vec2(150, 150), 5);  // 200 to the left: the next page
    EXPECT_EQ(turns, std::vector<int>{});  // reported when the turn ends
    frames(30);
    EXPECT_EQ(turns, std::vector<int>{1});
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -400);
    dispatcher->drag(Vec2(50, 150), Vec2(350, 150), 5);  // back to the first
    frames(30);
    EXPECT_EQ(turns, (std::vector<int>{1, 0}));
    dispatcher->drag(Vec2(50, 150), Vec2(350, 150), 5);  // nothing before the first page
    frames(30);
    EXPECT_EQ(turns, (std::vector<int>{1, 0}));

    pages->scrollToPage(2);
    frames(30);
    EXPECT_EQ(turns, (std::vector<int>{1, 0, 2}));
    pages->setCurrentPageIndex(1);  // jumps, silently
    EXPECT_EQ(pages->getInnerContainerPosition().x, -400);
    EXPECT_EQ(turns.size(), 3u);
    pages->removePageAtIndex(2);
    pages->removePageAtIndex(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

TEST_F(ContainersTest, LoadingBarAndCheckBox) {
    engine::ui::LoadingBar* bar = engine::ui::LoadingBar::create("img/panel.png", 150);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(25);
    EXPECT_EQ(bar->getShownRect(), engine::Rect(0, 0, 50, 100));
    bar->setDirection(engine::ui::LoadingBar::Direction::Right);
    EXPECT_EQ(bar->getShownRect(), engine::Rect(150, 0, 50, 100));
    bar->setPercent(-3);
    EXPECT_EQ(bar->getPercent(), 0);

    engine::ui::CheckBox* box = engine::ui::CheckBox::create("img/icon.png", "img/icon.png");
    box->setPosition(Vec2(100, 100));
    scene->addChild(box);
    std::vector<engine::ui::CheckBoxEventType> events;
    box->addEventListener([&](engine::Ref*, engine::ui::CheckBoxEventType type) { events.push_back(type); });
    dispatcher->tap(Vec2(100, 100));
    dispatcher->tap(Vec2(100, 100));
    EXPECT_EQ(events, (std::vector<engine::ui::CheckBoxEventType>{engine::ui::CheckBoxEventType::Selected,
                                                                  engine::ui::CheckBoxEventType::Unselected}));
    EXPECT_FALSE(box->isSelected());
}

}  // namespace

// Widget touch handling: which widget a touch reaches (visibility and enabled state of the whole
// ancestry, clipping, swallowing, draw order), the phases and clicks a button reports, its pressed
// look, and clones.
#include <functional>
#include <string>
#include <vector>

#include "Engine/DrawRecorder.h"
#include "Engine/UIButton.h"
#include "Engine/UIHelper.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayout.h"
#include "Engine/UIText.h"
#include "UiFixture.h"

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::Layout;
using engine::ui::TouchEventType;
using engine::ui::Widget;

// Gives the second half of the event strings the tests compare, such as "top:began". A value
// outside the four phases falls through the switch and comes out as "?", so it shows up as a
// mismatch and is not lost.
const char* phaseName(TouchEventType type) {
    switch (type) {
        case TouchEventType::Began: return "began";
        case TouchEventType::Moved: return "moved";
        case TouchEventType::Ended: return "ended";
        case TouchEventType::Canceled: return "canceled";
    }
    return "?";
}

class WidgetTest : public UiFixture {
protected:
    // The base class goes first because build() adds its panel to the scene.
    void SetUp() override {
        UiFixture::SetUp();
        build();
    }

    // Can be called again within one test: the log is cleared and the pointers are moved to new
    // widgets. It does not remove an earlier panel, so HitTestTable calls restartScene() before
    // each call.
    void build() {
        events.clear();
        panel = Layout::create();
        panel->setContentSize(Size(640, 1136));
        scene->addChild(panel);
        // Two 100 x 40 buttons; `top` overlaps the right half of `under` and is drawn above it.
        under = button("under", Vec2(300, 500), 0);
        // With both centred on their positions, `under` covers x 250 to 350 and `top` covers 300
        // to 400, each from y 480 to 520. So a tap at x 330 lies in both, and one at x 260 only in
        // `under`.
        top = button("top", Vec2(350, 500), 1);
    }

    Button* button(const std::string& name, const Vec2& position, int z) {
        Button* b = Button::create("img/button.png", "img/button_down.png");
        b->setName(name);
        b->setPosition(position);
        // The name is captured by value, since the listener outlives this call and the parameter
        // is only a reference. A clone that takes over the listener therefore still logs under the
        // name of its model.
        b->addTouchEventListener([this, name](engine::Ref*, TouchEventType type) {
            events.push_back(name + ":" + phaseName(type));
        });
        // Clicks go into the same log as the phases, so the expected lists also fix their order:
        // "ended" comes before "click".
        b->addClickEventListener([this, name](engine::Ref*) { events.push_back(name + ":click"); });
        panel->addChild(b, z);
        return b;
    }

public:
    // These are public because the table's lambdas in HitTestTable reach them through a
    // WidgetTest&, which protected access would not allow from the derived test class.
    Layout* panel = nullptr;
    Button* under = nullptr;
    Button* top = nullptr;
    std::vector<std::string> events;
};

// Each row starts from the same two buttons, changes one thing, taps one point and compares the
// complete log, so an event too many fails as surely as a missing one.
TEST_F(WidgetTest, HitTestTable) {
    struct Case {
        const char* what;
        // Receives the fixture as an argument and reads its pointers only when called. The table
        // is built before build() replaces the widgets, so a pointer stored in a row would be
        // stale.
        std::function<void(WidgetTest&)> arrange;
        Vec2 point;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the topmost of two overlapping buttons swallows", [](WidgetTest&) {}, Vec2(330, 500),
         {"top:began", "top:ended", "top:click"}},
        {"outside the top one the one below is hit", [](WidgetTest&) {}, Vec2(260, 500),
         {"under:began", "under:ended", "under:click"}},
        {"the edge of the content counts", [](WidgetTest&) {}, Vec2(250, 480),
         {"under:began", "under:ended", "under:click"}},
        {"outside both nothing", [](WidgetTest&) {}, Vec2(100, 100), {}},
        {"without swallowing both hear it", [](WidgetTest& t) { t.top->setSwallowTouches(false); }, Vec2(330, 500),
         {"top:began", "under:began", "top:ended", "top:click", "under:ended", "under:click"}},
        {"a hidden button is passed over", [](WidgetTest& t) { t.top->setVisible(false); }, Vec2(330, 500),
         {"under:began", "under:ended", "under:click"}},
        {"a hidden parent hides both", [](WidgetTest& t) { t.panel->setVisible(false); }, Vec2(330, 500), {}},
        {"a disabled button is passed over", [](WidgetTest& t) { t.top->setEnabled(false); }, Vec2(330, 500),
         {"under:began", "under:ended", "under:click"}},
        {"a disabled parent widget disables both", [](WidgetTest& t) { t.panel->setEnabled(false); }, Vec2(330, 500),
         {}},
        {"touch off is passed over", [](WidgetTest& t) { t.top->setTouchEnabled(false); }, Vec2(330, 500),
         {"under:began", "under:ended", "under:click"}},
        {"raising the lower one makes it the topmost", [](WidgetTest& t) { t.under->setLocalZOrder(2); },
         Vec2(330, 500), {"under:began", "under:ended", "under:click"}},
        {"a clipping parent hides what lies outside it",
         [](WidgetTest& t) {
             // Narrowing the panel puts its right edge at x 320, between the two tap points. The
             // tap at 330 lies inside both buttons but beyond the clip, so neither hears it.
             t.panel->setContentSize(Size(320, 1136));
             t.panel->setClippingEnabled(true);
         },
         Vec2(330, 500), {}},
        {"inside the clip the touch goes through",
         [](WidgetTest& t) {
             // The same clip as in the row above, but x 310 is still inside it. Both buttons
             // contain that point and `top`, being drawn above, takes it.
             t.panel->setContentSize(Size(320, 1136));
             t.panel->setClippingEnabled(true);
         },
         Vec2(310, 500), {"top:began", "top:ended", "top:click"}},
    };
    for (const Case& c : cases) {
        // An arrange step can leave a button hidden, disabled or reordered, so no row may inherit
        // the widgets of the one before.
        restartScene();
        build();
        c.arrange(*this);
        dispatcher->tap(c.point);
        EXPECT_EQ(events, c.expected) << c.what;
    }
}

TEST_F(WidgetTest, LiftingOutsideCancelsAndMovesTrackThePressedLook) {
    dispatcher->touchBegan(1, Vec2(260, 500));
    EXPECT_TRUE(under->isHighlighted());
    EXPECT_EQ(under->getDisplayedFile(), "img/button_down.png");
    // The touch stays with the button it began on: a move far outside still logs "under:moved" and
    // only takes the pressed look away.
    dispatcher->touchMoved(1, Vec2(100, 100));
    EXPECT_FALSE(under->isHighlighted());
    EXPECT_EQ(under->getDisplayedFile(), "img/button.png");
    dispatcher->touchMoved(1, Vec2(270, 505));
    EXPECT_TRUE(under->isHighlighted());
    // The last move left the button highlighted, so this checks that the lifting point itself
    // decides. At (10, 10) the touch ends as "canceled", and no click follows.
    dispatcher->touchEnded(1, Vec2(10, 10));
    EXPECT_EQ(events, (std::vector<std::string>{"under:began", "under:moved", "under:moved", "under:canceled"}));

    events.clear();
    dispatcher->touchBegan(2, Vec2(260, 500));
    // A touch withdrawn by the dispatcher reports the same phase as one lifted outside, even
    // though it never left the button.
    dispatcher->touchCancelled(2);
    EXPECT_EQ(events, (std::vector<std::string>{"under:began", "under:canceled"}));
}

TEST_F(WidgetTest, DisabledAndNotBrightShowTheDisabledImage) {
    ASSERT_TRUE(top->loadTextureDisabled("img/icon.png"));
    top->setBright(false);
    EXPECT_EQ(top->getDisplayState(), Button::State::Disabled);
    EXPECT_EQ(top->getDisplayedFile(), "img/icon.png");
    // Brightness is restored first, so that the disabled image seen next can only come from
    // setEnabled(false).
    top->setBright(true);
    top->setEnabled(false);
    EXPECT_EQ(top->getDisplayedFile(), "img/icon.png");
    // Without a disabled image the normal one stands in.
    EXPECT_EQ(under->getDisplayedFile(), "img/button.png");
    // Showing another image must not resize the button, because its content size is also its touch
    // area.
    EXPECT_EQ(top->getContentSize(), Size(100, 40));
}

TEST_F(WidgetTest, ACallbackMayRemoveItsOwnScreen) {
    top->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
        // The panel is taken away while the dispatcher is still delivering the touch to a button
        // inside it. The tap and the frame after it must both get through without relying on the
        // removed widgets.
        if (type == TouchEventType::Ended) panel->removeFromParent();
    });
    dispatcher->tap(Vec2(330, 500));
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, AWidgetRemovedWithCleanupAnswersAgainWhenAddedBack) {
    // Keeps the button alive between the two parents, since the removal may drop the last other
    // reference. Once the panel holds it again, release() gives this one back.
    top->retain();
    top->removeFromParent();
    panel->addChild(top, 1);
    top->release();
    dispatcher->tap(Vec2(330, 500));
    EXPECT_EQ(events, (std::vector<std::string>{"top:began", "top:ended", "top:click"}));
}

TEST_F(WidgetTest, CloneCopiesPropertiesCallbacksAndChildren) {
    top->setTag(5);
    top->setTitleText("Go");
    top->setScale(0.5f);
    ImageView* icon = ImageView::create("img/icon.png");
    icon->setName("Image_icon");
    top->addChild(icon, 3);
    // A plain node beside the widget child, so that the count of two below proves that clone()
    // copies children of both kinds.
    engine::Node* holder = engine::Node::create();
    holder->setName("Node_holder");
    top->addChild(holder);

    auto* copy = static_cast<Button*>(top->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "top");
    EXPECT_EQ(copy->getTag(), 5);
    EXPECT_EQ(copy->getTitleText(), "Go");
    EXPECT_EQ(copy->getScaleX(), 0.5f);
    EXPECT_EQ(copy->getContentSize(), Size(100, 40));
    EXPECT_EQ(copy->getPressedFile(), "img/button_down.png");
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    // The cast fails unless the copied child is still an ImageView, and the comparison with `icon`
    // shows that it is a new object and not a shared one.
    auto* iconCopy = dynamic_cast<ImageView*>(engine::ui::seekWidgetByName(copy, "Image_icon"));
    ASSERT_NE(iconCopy, nullptr);
    EXPECT_NE(iconCopy, icon);
    EXPECT_EQ(iconCopy->getTextureFile(), "img/icon.png");
    EXPECT_EQ(iconCopy->getLocalZOrder(), 3);
    EXPECT_NE(engine::ui::seekNodeByName(copy, "Node_holder"), nullptr);

    // The copy answers touches with the model's callbacks.
    copy->setPosition(Vec2(100, 900));
    // The copy took over the scale of 0.5. It is set back to full size and stands at (100, 900),
    // away from both originals, so that only the copy can answer the tap.
    copy->setScale(1.f);
    panel->addChild(copy, 5);
    dispatcher->tap(Vec2(100, 900));
    EXPECT_EQ(events, (std::vector<std::string>{"top:began", "top:ended", "top:click"}));
}

TEST_F(WidgetTest, RenderersAreRecordedUnderTheWidgetsName) {
    top->setTitleText("Go");
    panel->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    panel->setBackGroundColor(engine::Color3B(0, 0, 0));
    panel->setBackGroundColorOpacity(155);
    // One frame has to be drawn before getLastFrame() has these widgets to show.
    frames(1);
    const engine::DrawRecorder& frame = engine::Director::getInstance()->getLastFrame();
    const engine::DrawCommand* image = frame.findByName("top");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->kind, engine::DrawKind::Sprite);
    EXPECT_EQ(image->texture, "img/button.png");
    EXPECT_EQ(image->bounds().size, Size(100, 40));
    EXPECT_TRUE(frame.hasText("Go"));
    ASSERT_NE(frame.find(panel), nullptr);
    // The opacity given to the background colour arrives as the alpha of the panel's recorded
    // command.
    EXPECT_EQ(frame.find(panel)->textColor.a, 155);
    // The renderers are not children: the panel holds only the two buttons.
    EXPECT_EQ(top->getChildrenCount(), 0u);
}

}  // namespace

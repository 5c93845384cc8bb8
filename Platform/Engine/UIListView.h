// Lists. A `ListView` is a scroll view whose items (widgets) it lays out itself in one column
// (vertical) or one row (horizontal), in item order from the top or from the left, with a margin
// between neighbours and a gravity across the list; the inner container grows to hold them. Items
// are laid out again at once after every insert or removal. An item model may be set and cloned
// into new items. A tap that ends on an item (or on a widget inside it) selects that item and
// reports SelectedItemStart / SelectedItemEnd.
//
// A `PageView` is a horizontal scroll view of pages as large as the view, side by side. A drag
// released more than a quarter of the view's width from the current page turns to the neighbour in
// that direction, otherwise it settles back; `scrollToPage` turns over kPageTurnSeconds and
// `setCurrentPageIndex` jumps. Turning is reported when a turn ends on another page.
#pragma once

#include <functional>
#include <vector>

#include "Engine/Ref.h"
#include "Engine/UIScrollView.h"

namespace engine {
namespace ui {

enum class ListViewGravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };
enum class ListViewEventType { SelectedItemStart, SelectedItemEnd };

class ListView : public ScrollView {
public:
    using EventCallback = std::function<void(Ref* sender, ListViewEventType type)>;

    static ListView* create();
    bool init() override;

    // The model is retained; new default items are clones of it.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return model_.get(); }
    // False (logged) without a model.
    bool pushBackDefaultItem();
    bool insertDefaultItem(int index);
    // An index past the end appends; a null item is ignored.
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    // Out-of-range indexes are ignored.
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    // Null out of range.
    Widget* getItem(int index) const;
    std::vector<Widget*> getItems() const;
    int getIndex(const Widget* item) const;
    std::size_t getItemCount() const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(ListViewGravity gravity);
    ListViewGravity getGravity() const { return gravity_; }

    // Puts the item's leading edge (top, or left) at the view's leading edge, as far as the
    // container can move; out-of-range indexes are ignored.
    void jumpToItem(int index);
    void scrollToItem(int index, float seconds);
    int getCurSelectedIndex() const { return selected_; }
    void addEventListener(EventCallback callback) { listCallback_ = std::move(callback); }

    // Lays the items out again (after an item changed its size).
    void refreshView();

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    // A widget added to the list becomes its last item.
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    const char* getKindName() const override { return "ListView"; }

protected:
    ListView() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void copyClonedChildren(const Widget& model) override;
    void onSizeChanged() override;

private:
    // Forgets items that left the container some other way.
    void prune() const;
    int itemIndexContaining(const Node* node) const;

    mutable std::vector<RefPtr<Widget>> items_;  // children of the inner container, in list order
    RefPtr<Widget> model_;
    float margin_ = 0.f;
    ListViewGravity gravity_ = ListViewGravity::CenterHorizontal;
    int selected_ = -1;
    EventCallback listCallback_;
};

enum class PageViewEventType { Turning };

class PageView : public ScrollView {
public:
    static constexpr float kPageTurnSeconds = 0.3f;
    using EventCallback = std::function<void(Ref* sender, PageViewEventType type)>;

    static PageView* create();
    bool init() override;

    // Pages take the view's size.
    void addPage(Layout* page);
    void insertPage(Layout* page, int index);
    void removePage(Layout* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    std::vector<Layout*> getPages() const;
    Layout* getPage(int index) const;

    int getCurrentPageIndex() const { return current_; }
    // Jumps at once, without an event.
    void setCurrentPageIndex(int index);
    void scrollToPage(int index);
    void setCustomScrollThreshold(float threshold) { threshold_ = threshold; }
    float getCustomScrollThreshold() const;
    void addEventListener(EventCallback callback) { pageCallback_ = std::move(callback); }

    // A panel added to the page view becomes its last page.
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    const char* getKindName() const override { return "PageView"; }

protected:
    PageView() = default;
    template <class T, class... Args>
    friend T* engine::makeAutoreleased(Args&&...);
    Widget* createCloneInstance() const override;
    void copyClonedChildren(const Widget& model) override;
    void onSizeChanged() override;
    void handleRelease(Touch* touch) override;

private:
    void layoutPages();
    void prune() const;
    int clampIndex(int index) const;
    void turnTo(int index, float seconds);

    mutable std::vector<RefPtr<Layout>> pages_;  // children of the inner container, in page order
    int current_ = 0;
    float threshold_ = 0.f;  // 0: a quarter of the view's width
    EventCallback pageCallback_;
};

}  // namespace ui
}  // namespace engine

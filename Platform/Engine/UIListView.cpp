/*
 * Lays widgets out in a row inside a scroll view's inner container: ListView stacks items of
 * differing sizes with a margin, PageView gives each page the size of the view. Both keep a vector
 * of references beside the container's own child list, and prune drops entries whose parent is no
 * longer the container, so that indexes can be relied on. Adding or removing an item or page ends
 * in refreshView or layoutPages, which place everything anew. Scrolling itself is left to
 * ScrollView; the classes here add item selection and page turning on top of its touch handling.
 */
#include "Engine/UIListView.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Engine/Touch.h"

namespace engine {
namespace ui {

// --- ListView ------------------------------------------------------------------------------------

ListView* ListView::create() { return makeAutoreleased<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(ScrollDirection::Vertical);
    return true;
}

Widget* ListView::createCloneInstance() const { return ListView::create(); }

// The copy shares the model widget with the original instead of cloning it. The fields are set
// without a refreshView; each item that copyClonedChildren adds lays the list out again.
void ListView::copySpecialProperties(const Widget& model) {
    ScrollView::copySpecialProperties(model);
    const auto* list = dynamic_cast<const ListView*>(&model);
    if (!list) return;
    model_ = list->model_;
    margin_ = list->margin_;
    gravity_ = list->gravity_;
    listCallback_ = list->listCallback_;
}

void ListView::copyClonedChildren(const Widget& model) {
    const auto* list = dynamic_cast<const ListView*>(&model);
    if (!list) return;
    // Goes through pushBackCustomItem so that the clones are entered in `items_` as well as in the
    // container. A clone that came back null is skipped there.
    for (Widget* item : list->getItems()) pushBackCustomItem(item->clone());
}

// Items can leave the container without the list being told, for instance by being removed from
// their parent directly. The references held in `items_` keep such widgets alive long enough to
// ask for their parent. It is const because the getters need it too.
void ListView::prune() const {
    const Layout* inner = getInnerContainer();
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [inner](const RefPtr<Widget>& item) { return item->getParent() != inner; }),
                 items_.end());
}

// Returns a copy, so a caller may add or remove items while walking through it.
std::vector<Widget*> ListView::getItems() const {
    prune();
    std::vector<Widget*> items;
    for (const RefPtr<Widget>& item : items_) items.push_back(item.get());
    return items;
}

std::size_t ListView::getItemCount() const {
    prune();
    return items_.size();
}

Widget* ListView::getItem(int index) const {
    prune();
    return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index].get() : nullptr;
}

int ListView::getIndex(const Widget* item) const {
    prune();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

void ListView::setItemModel(Widget* model) { model_ = model; }

bool ListView::pushBackDefaultItem() { return insertDefaultItem(static_cast<int>(getItemCount())); }

// Inserts a fresh clone each time; the model itself never becomes an item.
bool ListView::insertDefaultItem(int index) {
    if (!model_) {
        QEL_LOGE("ListView \"%s\": no item model", getName().c_str());
        return false;
    }
    Widget* item = model_->clone();
    if (!item) return false;
    insertCustomItem(item, index);
    return true;
}

// A widget added as an ordinary child becomes the last item, and `localZOrder` is not used for it:
// insertCustomItem takes the item's own z order. Other nodes are handed to ScrollView and get no
// index.
void ListView::addChild(Node* child, int localZOrder) {
    auto* item = dynamic_cast<Widget*>(child);
    if (!item) {
        ScrollView::addChild(child, localZOrder);
        return;
    }
    insertCustomItem(item, static_cast<int>(getItemCount()));
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<int>(getItemCount())); }

void ListView::insertCustomItem(Widget* item, int index) {
    if (!item) return;
    prune();
    // Out-of-range indexes are moved to the nearer end: with 3 items, 7 becomes 3 (append) and -2
    // becomes 0. The prune above has to come first, or the position would count items that have
    // already left.
    const std::size_t at = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), items_.size());
    getInnerContainer()->addChild(item, item->getLocalZOrder());
    if (item->getParent() != getInnerContainer()) return;  // refused (it had another parent)
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), RefPtr<Widget>(item));
    refreshView();
}

void ListView::removeItem(int index) {
    Widget* item = getItem(index);
    if (!item) return;
    // Erasing the entry and removing the child drop the references of the list and of the
    // container; this one keeps the item valid until the method is done with it.
    const RefPtr<Widget> keep(item);
    items_.erase(items_.begin() + index);
    getInnerContainer()->removeChild(item, true);
    if (selected_ == index) selected_ = -1;
    refreshView();
}

// On an empty list the index is -1, for which getItem gives null and nothing happens.
void ListView::removeLastItem() { removeItem(static_cast<int>(getItemCount()) - 1); }

void ListView::removeAllItems() {
    items_.clear();
    // Empties the whole container, including children that were not items.
    getInnerContainer()->removeAllChildrenWithCleanup(true);
    selected_ = -1;
    refreshView();
}

// Items take the route that also updates `items_` and closes the gap; they are cleaned up whatever
// `cleanup` says. A child that is not a widget casts to null, which matches no item, and goes to
// ScrollView.
void ListView::removeChild(Node* child, bool cleanup) {
    const int index = getIndex(dynamic_cast<Widget*>(child));
    if (index >= 0) {
        removeItem(index);
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool /*cleanup*/) { removeAllItems(); }

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setGravity(ListViewGravity gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    // The size can change before the inner container exists, and then there is nothing to lay out.
    if (getInnerContainer()) refreshView();
}

void ListView::refreshView() {
    prune();
    // Every direction but Horizontal is laid out as a column, None and Both included.
    const bool vertical = getDirection() != ScrollDirection::Horizontal;
    const Size& view = getContentSize();
    float length = 0.f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Size size = items_[i]->getBoundingBox().size;
        // The margin goes between items only: heights 40 and 60 with a margin of 10 give a length
        // of 110.
        length += (vertical ? size.height : size.width) + (i > 0 ? margin_ : 0.f);
    }
    setInnerContainerSize(vertical ? Size(view.width, length) : Size(length, view.height));
    // Read back instead of using `length`, so that the items are placed by the size the container
    // really has.
    const Size& inner = getInnerContainerSize();
    float offset = 0.f;
    for (const RefPtr<Widget>& item : items_) {
        const Size size = item->getBoundingBox().size;
        const Vec2 anchor(item->getAnchorPoint().x * size.width, item->getAnchorPoint().y * size.height);
        Vec2 corner;  // bottom-left of the item's box in the container
        if (vertical) {
            // The y axis points up, so the first item belongs at the top and the offset is taken
            // from the container's height. In a container 110 high, items of 40 and 60 with a
            // margin of 10 get their bottoms at 70 and 0.
            corner.y = inner.height - offset - size.height;
            switch (gravity_) {
                case ListViewGravity::Left: corner.x = 0; break;
                case ListViewGravity::Right: corner.x = inner.width - size.width; break;
                // Gravities meant for a horizontal list land here too and centre the item.
                default: corner.x = (inner.width - size.width) / 2; break;
            }
            offset += size.height + margin_;
        } else {
            corner.x = offset;
            switch (gravity_) {
                case ListViewGravity::Bottom: corner.y = 0; break;
                case ListViewGravity::Top: corner.y = inner.height - size.height; break;
                default: corner.y = (inner.height - size.height) / 2; break;
            }
            offset += size.width + margin_;
        }
        // A position refers to the anchor point, not the corner: an item 40 high with its anchor
        // at 0.5 is set 20 above its bottom edge.
        item->setPosition(corner + anchor);
    }
}

void ListView::jumpToItem(int index) {
    Widget* item = getItem(index);
    if (!item) return;
    // A scroll still running would otherwise carry the container away from the new position.
    stopAutoScroll();
    const Rect box = item->getBoundingBox();
    const Size& view = getContentSize();
    if (getDirection() == ScrollDirection::Horizontal) {
        setInnerContainerPosition(Vec2(-box.getMinX(), getInnerContainerPosition().y));
    } else {
        // Brings the item's top edge to the top of the view: with a view 200 high and an item
        // whose top is at 300 in the container, the container goes to y -100.
        setInnerContainerPosition(Vec2(getInnerContainerPosition().x, view.height - box.getMaxY()));
    }
}

void ListView::scrollToItem(int index, float seconds) {
    Widget* item = getItem(index);
    if (!item) return;
    const Rect box = item->getBoundingBox();
    const Size& view = getContentSize();
    const Vec2 target = getDirection() == ScrollDirection::Horizontal
                            ? Vec2(-box.getMinX(), getInnerContainerPosition().y)
                            : Vec2(getInnerContainerPosition().x, view.height - box.getMaxY());
    moveInnerTo(target, seconds, true, nullptr);
}

// Climbs from the touched node to the item that holds it, so a touch on a button inside an item
// counts for that item. The climb ends at the list itself, or at the root, with -1.
int ListView::itemIndexContaining(const Node* node) const {
    for (; node && node != this; node = node->getParent()) {
        const int index = getIndex(dynamic_cast<const Widget*>(node));
        if (index >= 0) return index;
    }
    return -1;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Read before the base class handles the event, which may end the drag on release; otherwise
    // the end of a scroll could pass for a tap.
    const bool wasDragging = isDragging();
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (sender == this) return;
    const int index = itemIndexContaining(sender);
    if (index < 0) return;
    // The callback may release the list or set another callback, so a reference to the list and a
    // copy of the callback are held while it runs.
    const RefPtr<ListView> keepAlive(this);
    const EventCallback callback = listCallback_;
    if (type == TouchEventType::Began) {
        selected_ = index;
        if (callback) callback(this, ListViewEventType::SelectedItemStart);
    } else if (type == TouchEventType::Ended && !wasDragging && sender->hitTest(touch->getLocation())) {
        selected_ = index;
        if (callback) callback(this, ListViewEventType::SelectedItemEnd);
    }
}

// --- PageView ------------------------------------------------------------------------------------

PageView* PageView::create() { return makeAutoreleased<PageView>(); }

bool PageView::init() {
    if (!ScrollView::init()) return false;
    setDirection(ScrollDirection::Horizontal);
    return true;
}

Widget* PageView::createCloneInstance() const { return PageView::create(); }

// The pages come first because setCurrentPageIndex clamps to the number of pages present; on an
// empty view any index would become 0.
void PageView::copyClonedChildren(const Widget& model) {
    const auto* view = dynamic_cast<const PageView*>(&model);
    if (!view) return;
    for (Layout* page : view->getPages()) {
        if (auto* copy = dynamic_cast<Layout*>(page->clone())) addPage(copy);
    }
    setCurrentPageIndex(view->current_);
    setCustomScrollThreshold(view->threshold_);
    pageCallback_ = view->pageCallback_;
}

void PageView::prune() const {
    const Layout* inner = getInnerContainer();
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(),
                                [inner](const RefPtr<Layout>& page) { return page->getParent() != inner; }),
                 pages_.end());
}

std::vector<Layout*> PageView::getPages() const {
    prune();
    std::vector<Layout*> pages;
    for (const RefPtr<Layout>& page : pages_) pages.push_back(page.get());
    return pages;
}

Layout* PageView::getPage(int index) const {
    prune();
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index].get() : nullptr;
}

// Only a Layout becomes a page; other nodes, widgets of other kinds included, go to ScrollView.
void PageView::addChild(Node* child, int localZOrder) {
    auto* page = dynamic_cast<Layout*>(child);
    if (!page) {
        ScrollView::addChild(child, localZOrder);
        return;
    }
    insertPage(page, static_cast<int>(getPages().size()));
}

void PageView::addPage(Layout* page) { insertPage(page, static_cast<int>(getPages().size())); }

void PageView::insertPage(Layout* page, int index) {
    if (!page) return;
    prune();
    const std::size_t at = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), pages_.size());
    getInnerContainer()->addChild(page, page->getLocalZOrder());
    // The container did not take the page, so it must not get an entry either.
    if (page->getParent() != getInnerContainer()) return;
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(at), RefPtr<Layout>(page));
    layoutPages();
}

void PageView::removePage(Layout* page) {
    prune();
    const auto it = std::find_if(pages_.begin(), pages_.end(), [page](const RefPtr<Layout>& p) { return p.get() == page; });
    if (it == pages_.end()) return;
    const RefPtr<Layout> keep(page);
    pages_.erase(it);
    getInnerContainer()->removeChild(page, true);
    layoutPages();
}

// An index out of range gives a null page, which matches no entry in removePage.
void PageView::removePageAtIndex(int index) { removePage(getPage(index)); }

void PageView::removeAllPages() {
    pages_.clear();
    getInnerContainer()->removeAllChildrenWithCleanup(true);
    layoutPages();
}

void PageView::removeChild(Node* child, bool cleanup) {
    auto* page = dynamic_cast<Layout*>(child);
    if (page && page->getParent() == getInnerContainer()) {
        removePage(page);
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void PageView::removeAllChildrenWithCleanup(bool /*cleanup*/) { removeAllPages(); }

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    if (getInnerContainer()) layoutPages();
}

// Without pages the answer is 0, which is then not a valid page index; with 3 pages, 5 becomes 2
// and -1 becomes 0.
int PageView::clampIndex(int index) const {
    const int count = static_cast<int>(getPages().size());
    return count == 0 ? 0 : std::max(0, std::min(count - 1, index));
}

void PageView::layoutPages() {
    prune();
    const Size& view = getContentSize();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Layout* page = pages_[i].get();
        // A page's own size, anchor and position are overwritten at every layout. In a view 320
        // wide, page 2 starts at x 640.
        page->setContentSize(view);
        page->setAnchorPoint(Vec2(0, 0));
        page->setPosition(Vec2(view.width * static_cast<float>(i), 0));
    }
    setInnerContainerSize(Size(view.width * static_cast<float>(pages_.size()), view.height));
    // Clamped again because pages may have gone: after the last of 3 pages is removed while it is
    // shown, index 2 becomes 1. The container is then moved so that this page fills the view.
    current_ = clampIndex(current_);
    setInnerContainerPosition(Vec2(-view.width * static_cast<float>(current_), 0));
}

// Jumps without animation and without calling the page callback; scrollToPage does both.
void PageView::setCurrentPageIndex(int index) {
    stopAutoScroll();
    current_ = clampIndex(index);
    setInnerContainerPosition(Vec2(-getContentSize().width * static_cast<float>(current_), 0));
}

void PageView::scrollToPage(int index) { turnTo(clampIndex(index), kPageTurnSeconds); }

void PageView::turnTo(int index, float seconds) {
    const int previous = current_;
    // Set before the movement starts, so the index already names the new page while the container
    // is still gliding there.
    current_ = index;
    PageView* self = this;
    moveInnerTo(Vec2(-getContentSize().width * static_cast<float>(index), 0), seconds, true, [self, previous, index] {
        // Returning to the same page after a short drag is no turn and sends no event. The
        // callback is looked up at this point, so one set during the movement is used.
        if (previous == index || !self->pageCallback_) return;
        const RefPtr<PageView> keepAlive(self);
        const EventCallback callback = self->pageCallback_;
        callback(self, PageViewEventType::Turning);
    });
}

// Without a positive threshold of its own, the view turns after a quarter of its width: 80 in a
// view 320 wide.
float PageView::getCustomScrollThreshold() const { return threshold_ > 0 ? threshold_ : getContentSize().width / 4; }

void PageView::handleRelease(Touch* touch) {
    // Taken before the base class handles the release, which may reset the dragging state.
    const bool dragged = isDragging();
    ScrollView::handleRelease(touch);
    if (!dragged || getPages().empty()) return;
    const float pageX = -getContentSize().width * static_cast<float>(current_);
    const float offset = getInnerContainerPosition().x - pageX;  // negative: dragged towards the next page
    int target = current_;
    // A drag turns by one page at most. In a view 320 wide showing page 1, the container rests at
    // -320; released at -420 the offset is -100, past the threshold of 80, and page 2 follows.
    // Released at -350 the target stays page 1 and turnTo glides back. At the first and last page
    // clampIndex keeps the target in place.
    if (offset < -getCustomScrollThreshold()) target = clampIndex(current_ + 1);
    if (offset > getCustomScrollThreshold()) target = clampIndex(current_ - 1);
    turnTo(target, kPageTurnSeconds);
}

}  // namespace ui
}  // namespace engine

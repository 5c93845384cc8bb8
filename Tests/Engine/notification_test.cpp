// The notification centre: delivery, the object filter, and changes to the observers made by the
// callbacks of a post.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/NotificationCenter.h"
#include "Engine/Ref.h"

namespace {

using engine::NotificationCenter;

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override { centre()->reset(); }
    void TearDown() override { centre()->reset(); }
    static NotificationCenter* centre() { return NotificationCenter::getInstance(); }

    // Registers `target` for `name`; its callback appends "<label>:<int object or ->" to calls.
    void observe(const void* target, const std::string& label, const std::string& name, void* filter = nullptr) {
        centre()->addObserver(
            target,
            [this, label](void* object) {
                calls.push_back(label + ":" + (object ? std::to_string(*static_cast<int*>(object)) : "-"));
            },
            name, filter);
    }

    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
};

TEST_F(NotificationTest, PostReachesEveryObserverOfTheNameInOrder) {
    observe(&a, "a", "NOTIFY_REFRESHTISHENGTIPS");
    observe(&b, "b", "NOTIFY_REFRESHTISHENGTIPS");
    observe(&c, "c", "NOTIFY_SKILLLOGIC");
    EXPECT_FALSE(centre()->addObserver(&a, [](void*) {}, "NOTIFY_REFRESHTISHENGTIPS"));  // kept once

    centre()->postNotification("NOTIFY_REFRESHTISHENGTIPS");
    int skill = 4;
    centre()->postNotification("NOTIFY_SKILLLOGIC", &skill);
    centre()->postNotification("NOTIFY_NOBODY");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:-", "b:-", "c:4"}));
}

TEST_F(NotificationTest, ObjectFilterSelectsPosts) {
    int wanted = 1;
    int other = 2;
    observe(&a, "any", "N");
    observe(&b, "only", "N", &wanted);
    centre()->postNotification("N", &other);
    centre()->postNotification("N", &wanted);
    centre()->postNotification("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"any:2", "any:1", "only:1", "any:-"}));
}

TEST_F(NotificationTest, RemovalByNameAndByTarget) {
    observe(&a, "a1", "N1");
    observe(&a, "a2", "N2");
    observe(&b, "b1", "N1");
    centre()->removeObserver(&a, "N1");
    EXPECT_FALSE(centre()->hasObserver(&a, "N1"));
    EXPECT_TRUE(centre()->hasObserver(&a, "N2"));
    centre()->postNotification("N1");
    EXPECT_EQ(calls, (std::vector<std::string>{"b1:-"}));

    observe(&a, "a3", "N3");
    EXPECT_EQ(centre()->removeAllObservers(&a), 2);
    EXPECT_EQ(centre()->removeAllObservers(&a), 0);
    EXPECT_EQ(centre()->observerCount(), 1u);
}

TEST_F(NotificationTest, ChangesDuringAPostFollowTheSnapshot) {
    // First observer removes the third (not reached yet), removes itself, and adds a new one.
    centre()->addObserver(
        &a,
        [this](void*) {
            calls.push_back("a");
            centre()->removeObserver(&c, "N");
            centre()->removeObserver(&a, "N");
            observe(&a, "late", "N");
        },
        "N");
    observe(&b, "b", "N");
    observe(&c, "c", "N");
    centre()->postNotification("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b:-"}));
    calls.clear();
    centre()->postNotification("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"b:-", "late:-"}));
}

// A screen that observes in its constructor and removes itself in its destructor, as the game's do.
class Screen : public engine::Ref {
public:
    Screen(std::vector<std::string>& log, const std::string& label) : log_(log), label_(label) {
        NotificationCenter::getInstance()->addObserver(
            this, [this](void*) { onNotice(); }, "NOTIFY_CLOSE");
    }
    ~Screen() override { NotificationCenter::getInstance()->removeAllObservers(this); }

private:
    void onNotice() {
        log_.push_back(label_);
        release();  // closes itself: the last reference goes inside the callback
    }
    std::vector<std::string>& log_;
    std::string label_;
};

TEST_F(NotificationTest, ObserverMayDestroyItselfAndOthersInItsCallback) {
    new Screen(calls, "first");
    new Screen(calls, "second");
    centre()->postNotification("NOTIFY_CLOSE");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(centre()->observerCount(), 0u);

    // Nested posts from inside a callback are delivered at once.
    centre()->addObserver(&a, [](void*) { NotificationCenter::getInstance()->postNotification("INNER"); }, "OUTER");
    observe(&b, "inner", "INNER");
    calls.clear();
    centre()->postNotification("OUTER");
    EXPECT_EQ(calls, (std::vector<std::string>{"inner:-"}));
}

}  // namespace

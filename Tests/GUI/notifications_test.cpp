// The typed notifications: a value reaches its observers as the type the catalogue gives it (and
// as the int an observer of the centre itself reads), observers go with their owner, also in the
// middle of a post, and a post that lacks its value reaches no typed observer.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/NotificationCenter.h"
#include "GUI/Notifications.h"

namespace {

// The five notifications that carry a number; every other one carries nothing.
static_assert(std::is_same_v<decltype(NOTIFY_SKILLLOGIC), const Notification<int>>);
static_assert(std::is_same_v<decltype(NOTIFY_AOYILOGIC), const Notification<int>>);
static_assert(std::is_same_v<decltype(NOTIFY_HUIFULOGIC), const Notification<int>>);
static_assert(std::is_same_v<decltype(NOTIFY_SHOWMISSIONFINISHFORM), const Notification<int>>);
static_assert(std::is_same_v<decltype(NOTIFY_RMBBUY_OK), const Notification<int>>);
static_assert(std::is_same_v<decltype(NOTIFY_REFRESHGOLDCOUNT), const Notification<void>>);

class TypedNotifications : public ::testing::Test {
protected:
    void SetUp() override { engine::NotificationCenter::getInstance()->reset(); }
    void TearDown() override { engine::NotificationCenter::getInstance()->reset(); }
};

// A screen-like owner: what it heard, and its observers as a member.
struct Listener {
    std::vector<std::string> heard;
    NotificationObservers observers;

    explicit Listener(const std::string& label) {
        observers.observe(NOTIFY_RMBBUY_OK, [this, label](const int& item) {
            heard.push_back(label + " bought " + std::to_string(item));
        });
        observers.observe(NOTIFY_REFRESHGOLDCOUNT, [this, label] { heard.push_back(label + " gold"); });
    }
};

TEST_F(TypedNotifications, AnEventReachesItsObserversAndNoneAfterTheyAreGone) {
    auto shop = std::make_unique<Listener>("shop");
    auto bar = std::make_unique<Listener>("bar");
    int rawItem = -1;  // an observer of the centre itself reads the value as a 32-bit int
    int rawTarget = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        &rawTarget, [&rawItem](void* object) { rawItem = *static_cast<int*>(object); }, "NOTIFY_RMBBUY_OK");

    notify::post(NOTIFY_RMBBUY_OK, 7);
    notify::post(NOTIFY_REFRESHGOLDCOUNT);
    EXPECT_EQ(shop->heard, (std::vector<std::string>{"shop bought 7", "shop gold"}));
    EXPECT_EQ(bar->heard, (std::vector<std::string>{"bar bought 7", "bar gold"}));
    EXPECT_EQ(rawItem, 7);

    shop.reset();
    EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(), 3u) << "bar's two and the raw one";
    notify::post(NOTIFY_RMBBUY_OK, 9);
    EXPECT_EQ(bar->heard.back(), "bar bought 9");
    EXPECT_EQ(rawItem, 9);

    bar->observers.stopObserving(NOTIFY_RMBBUY_OK);
    EXPECT_FALSE(bar->observers.isObserving(NOTIFY_RMBBUY_OK));
    EXPECT_TRUE(bar->observers.isObserving(NOTIFY_REFRESHGOLDCOUNT));
    notify::post(NOTIFY_RMBBUY_OK, 11);
    notify::post(NOTIFY_REFRESHGOLDCOUNT);
    EXPECT_EQ(bar->heard, (std::vector<std::string>{"bar bought 7", "bar gold", "bar bought 9", "bar gold"}));
    engine::NotificationCenter::getInstance()->removeAllObservers(&rawTarget);
}

// One observer's callback closes another owner during the post: the closed one is not reached.
TEST_F(TypedNotifications, AnOwnerGoneDuringAPostIsNotReached) {
    struct Owner {
        NotificationObservers observers;
        explicit Owner(std::vector<std::string>& log) {
            observers.observe(NOTIFY_REFRESHGOLDCOUNT, [&log] { log.push_back("closed owner reached"); });
        }
    };
    std::vector<std::string> log;
    std::unique_ptr<Owner> later;
    NotificationObservers first;  // registered first, so called first
    first.observe(NOTIFY_REFRESHGOLDCOUNT, [&later, &log] {
        log.push_back("first");
        later.reset();
    });
    later = std::make_unique<Owner>(log);
    notify::post(NOTIFY_REFRESHGOLDCOUNT);
    EXPECT_EQ(later, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(), 1u);
}

TEST_F(TypedNotifications, APostWithoutItsValueReachesNoTypedObserver) {
    std::vector<std::string> lines;
    const engine::LogSink previous = engine::setLogSink(
        [&lines](engine::LogLevel, const std::string&, const std::string& text) { lines.push_back(text); });
    Listener shop("shop");
    engine::NotificationCenter::getInstance()->postNotification("NOTIFY_RMBBUY_OK");
    engine::setLogSink(previous);
    EXPECT_TRUE(shop.heard.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("NOTIFY_RMBBUY_OK"), std::string::npos) << lines[0];
}

// The texts are the catalogue's, each once: 36 "NOTIFY_" names and the two of the back key.
TEST_F(TypedNotifications, TheCatalogueKeepsItsTexts) {
    EXPECT_STREQ(Not_Pause_Game.name, "Not_Pause_Game");
    EXPECT_STREQ(Not_Resume_Game.name, "Not_Resume_Game");
    EXPECT_STREQ(NOTIFY_REFRESH_XINGZHOUHECHENGFORM.name, "NOTIFY_REFRESH_XINGZHOUHECHENGFORM");
    EXPECT_EQ(kAllNotificationNames.size(), 38u);
    EXPECT_EQ(std::set<std::string>(kAllNotificationNames.begin(), kAllNotificationNames.end()).size(), 38u);
}

}  // namespace

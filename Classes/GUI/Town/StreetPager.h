// Paging sideways through a street three windows wide, as the rest stop and the martial-trial
// lobby do: a horizontal drag of more than 200 from the touch start (or the guide's page
// notifications, or a call) turns the page; the street scrolls a window in 0.3 s, then the hero's
// holder walks in 1 s to his stop on the new page. Turns are refused while the hero walks (his
// entrance, a page change) and for good once the screen holds the pager (the hero leaves). The
// next and back arrows show whether a page lies that way.
//
// The screen keeps its own figures: the pager asks it to turn them and let them walk when the
// street has scrolled, and to let them stand when the holder has arrived. The pager lives in its
// screen (the street, holder and arrows are the screen's children, its actions die with them).
// Main thread only.
#pragma once

#include <functional>

#include "Engine/Types.h"
#include "GUI/Notifications.h"
#include "GUI/Town/LobbyWalkers.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class StreetPager {
public:
    static constexpr int kPages = town::kStreetPages;
    static constexpr float kSwipeDistance = 200.f;
    static constexpr float kPageScrollSeconds = 0.3f;
    static constexpr float kWalkSeconds = 1.0f;
    static constexpr const char* kArrowJson = "res/spine/jiantou.json";
    static constexpr const char* kArrowAtlas = "res/spine/jiantou.atlas";
    // The page arrows, children of the screen (they stay while the street pages).
    static constexpr const char* kNextArrowName = "Node_nextpage";
    static constexpr const char* kBackArrowName = "Node_backpage";

    // What the screen does with its figures.
    struct Figures {
        std::function<void(bool forward)> walk;  // turn them the way of the walk and let them walk
        std::function<void()> stand;              // they have arrived at the page's stop
    };

    StreetPager() = default;
    StreetPager(const StreetPager&) = delete;
    StreetPager& operator=(const StreetPager&) = delete;

    // `street` scrolls by `pageWidth` a page; the holder's stop on page k is `firstStop` plus k
    // page widths. Adds the arrows at z-order `arrowZ` and the touch listener to `screen`, and
    // follows the guide's page notifications.
    void attach(engine::Node& screen, engine::Node* street, engine::Node* holder, float pageWidth,
                const engine::Vec2& firstStop, int arrowZ, Figures figures);

    // The entrance: after `delay` the holder walks to page 0's stop, then `arrived` runs and
    // turns are taken. Without a holder they are taken at once.
    void enter(float delay, std::function<void()> arrived);

    void turnForward();  // to the next page
    void turnBack();     // to the previous page
    // The hero leaves: turns are refused from now on. A page change under way ends with the
    // street's scroll when the screen has set the holder walking off.
    void hold() { held_ = true; }

    int page() const { return page_; }
    bool isMoving() const { return moving_ || held_; }
    engine::Vec2 stop(int page) const;
    engine::Node* nextArrow() const { return nextArrow_; }
    engine::Node* backArrow() const { return backArrow_; }

private:
    engine::Node* makeArrow(engine::Node& screen, const char* name, float x, float mirror, int z);
    bool touchBegan(const engine::Touch& touch);
    void touchMoved(const engine::Touch& touch);
    void turn(int step);
    void walkToPage(bool forward);
    void arrive();

    engine::Node* street_ = nullptr;
    engine::Node* holder_ = nullptr;
    engine::Node* nextArrow_ = nullptr;
    engine::Node* backArrow_ = nullptr;
    float pageWidth_ = 0.f;
    engine::Vec2 firstStop_;
    Figures figures_;
    engine::Vec2 touchStart_;
    int page_ = 0;
    bool moving_ = true;  // until the entrance is over
    bool held_ = false;
    NotificationObservers observers_;
};

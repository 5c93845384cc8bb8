/*
 * Turns unit draws into the lobby's choices and keeps no state of its own; only drawLobbyUnit
 * advances the lrand48 stream. Changing the number or order of draws changes the street a seed
 * gives. Draws that become counts or indexes go through truncHeld, so a draw of 1.0 can't run past
 * the end.
 */
#include "GUI/Town/LobbyWalkers.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Engine/System.h"

namespace town {

namespace {

// trunc(value), held to lo..hi.
int truncHeld(float value, int lo, int hi) {
    // The negated test also sends NaN to lo. Both bounds are checked before the cast, because
    // converting an out-of-range float to int is undefined.
    if (!(value >= static_cast<float>(lo))) {
        return lo;
    }
    if (value >= static_cast<float>(hi)) {
        return hi;
    }
    return static_cast<int>(value);
}

}  // namespace

float drawLobbyUnit() { return static_cast<float>(engine::sys::lrand48()) * (1.0f / 2147483648.0f); }

// A draw of 0.5 gives 27.5 and so 27; 1.0 gives 35, held to 34.
int walkerCount(float r) { return truncHeld(20.f + 15.f * r, kMinWalkers, kMaxWalkers); }

int laneOf(float r) { return truncHeld(static_cast<float>(kLaneCount) * r, 0, kLaneCount - 1); }

int rowOf(float r, int rows) { return rows < 1 ? 0 : truncHeld(r * static_cast<float>(rows), 0, rows - 1); }

std::vector<int> chooseWalkerRows(int count, int rows, const UnitDraw& draw) {
    const int wanted = std::max(0, std::min(count, rows));
    if (wanted < count) {
        QEL_LOGE("lobby: %d walkers drawn but the role pool has %d rows; %d walk", count, rows, wanted);
    }
    std::vector<bool> taken(static_cast<std::size_t>(std::max(rows, 0)), false);
    std::vector<int> chosen;
    chosen.reserve(static_cast<std::size_t>(wanted));
    while (static_cast<int>(chosen.size()) < wanted) {
        int row = -1;
        for (int attempt = 0; attempt < kDrawsPerDistinctRow && row < 0; ++attempt) {
            const int drawn = rowOf(draw(), rows);
            if (!taken[static_cast<std::size_t>(drawn)]) {
                row = drawn;
            }
        }
        if (row < 0) {
            // wanted is at most rows, so an unused row still exists here and find can't return the
            // end.
            row = static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin());
        }
        taken[static_cast<std::size_t>(row)] = true;
        chosen.push_back(row);
    }
    return chosen;
}

WalkerPlace placeWalker(float windowWidth, const UnitDraw& draw) {
    WalkerPlace place;
    place.lane = laneOf(draw());
    place.x = draw() * static_cast<float>(kStreetPages) * windowWidth;
    return place;
}

ERoleStatus decideStatus(ERoleStatus current, float x, float windowWidth, float r) {
    const bool low = r < 0.5f;
    // The street's edges are tested before the current status, so a walker outside can neither
    // stop nor walk further out.
    if (x < 0.f) {
        return low ? ROLE_RIGHT_2 : ROLE_RIGHT_1;
    }
    if (x > static_cast<float>(kStreetPages) * windowWidth) {
        return low ? ROLE_LEFT_2 : ROLE_LEFT_1;
    }
    if (isWalking(current)) {
        return low ? ROLE_IDLE : current;
    }
    // The enum's values serve as the pick: r = 0.5 gives 2.5, so 2, ROLE_LEFT_2.
    const int picked = truncHeld(5.f * r, 0, 5);
    return picked >= 5 ? ROLE_IDLE : static_cast<ERoleStatus>(picked);
}

bool isWalking(ERoleStatus status) { return status != ROLE_IDLE; }

bool isWalkingLeft(ERoleStatus status) { return status == ROLE_LEFT_1 || status == ROLE_LEFT_2; }

float walkStep(ERoleStatus status, float dt) {
    if (!isWalking(status)) {
        return 0.f;
    }
    return isWalkingLeft(status) ? -kWalkSpeed * dt : kWalkSpeed * dt;
}

}  // namespace town

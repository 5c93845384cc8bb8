// The lobby walkers' rules: how many come and where they stand (every value made from a draw held
// to its range, 1.0 included), the distinct rows they wear (bounded on thin data), and each
// decision of the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Engine/System.h"
#include "GUI/Town/LobbyWalkers.h"

namespace {

using namespace town;

// Turns single draws into lobby walkers and checks every step against tables whose rows name the
// boundary they probe. A draw becomes a count, then distinct rows, then a lane and a position;
// later draws decide each walker's status, which sets his step. The street runs from 0 to three
// times this width, 1920, and the placement and decision tests share that measure. Seeded and
// queued tests set the random stream before their first draw, because the draws come off it in
// call order.
constexpr float kW = 640.f;

TEST(LobbyWalkers, CountsLanesAndRowsAreHeldToTheirRanges) {
    struct Case {
        float r;
        int count;
        int lane;
        int row;  // of 40 rows
    };
    // The results follow 20 + floor(15r), floor(5r) and floor(40r): 0.7999 gives 11.99, 3.99 and
    // 31.99, so 31, 3 and 31. At 1.0 the same sums would give 35, 5 and 40, each one past its
    // range.
    const std::vector<Case> cases = {
        {0.0f, 20, 0, 0},       {0.0667f, 21, 0, 2},  {0.2f, 23, 1, 8},   {0.5f, 27, 2, 20},
        {0.7999f, 31, 3, 31},   {0.8f, 32, 4, 32},    {0.9999f, 34, 4, 39},
        {1.0f, 34, 4, 39},      // lrand48 near 2^31 rounds to 1.0 in single precision
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(walkerCount(c.r), c.count);
        EXPECT_EQ(laneOf(c.r), c.lane);
        EXPECT_EQ(rowOf(c.r, 40), c.row);
    }
    EXPECT_EQ(rowOf(0.7f, 0), 0) << "an empty table";
}

TEST(LobbyWalkers, TheUnitDrawRoundsTheLargestValuesUpToOne) {
    // The queue is used up in order, one value per draw. 1073741824 is half of 2^31 and gives
    // exactly 0.5; 2147483647 needs 31 bits where a float holds 24, so it rounds up to 2^31.
    engine::sys::queueLrand48({0, 1073741824, 2147483647});
    EXPECT_EQ(drawLobbyUnit(), 0.0f);
    EXPECT_EQ(drawLobbyUnit(), 0.5f);
    EXPECT_EQ(drawLobbyUnit(), 1.0f);
    EXPECT_EQ(walkerCount(1.0f), kMaxWalkers);
}

TEST(LobbyWalkers, RowsAreDistinctInDrawOrderAndThinDataNeverHangs) {
    struct Case {
        const char* what;
        int count;
        int rows;
        std::vector<float> draws;  // repeated as needed
        std::vector<int> rowsChosen;
    };
    // In the stuck stream 0.5 of 6 rows is row 3 each time, so the remaining three walkers get 0,
    // 1 and 2 in ascending order.
    const std::vector<Case> cases = {
        {"taken rows are drawn again", 3, 10, {0.15f, 0.15f, 0.55f, 0.15f, 0.55f, 0.95f}, {1, 5, 9}},
        {"a draw of 1.0 is the last row", 2, 4, {1.0f, 0.0f}, {3, 0}},
        {"fewer rows than walkers: each row once", 5, 3, {0.0f, 0.4f, 0.9f}, {0, 1, 2}},
        {"a stream stuck on one row takes the first unused ones", 4, 6, {0.5f}, {3, 0, 1, 2}},
        {"no rows", 20, 0, {0.5f}, {}},
        {"no walkers", 0, 10, {0.5f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t next = 0;
        int drawn = 0;
        // The list wraps round, so a case can't run out of draws; it needs at least one value even
        // where none is expected to be taken, or the modulo would divide by zero.
        const auto draw = [&] {
            ++drawn;
            return c.draws[next++ % c.draws.size()];
        };
        EXPECT_EQ(chooseWalkerRows(c.count, c.rows, draw), c.rowsChosen);
        // The limit grows with the walkers asked for, so a case with none may not draw at all.
        EXPECT_LE(drawn, std::max(c.count, 0) * kDrawsPerDistinctRow);
    }
}

TEST(LobbyWalkers, ASeededStreetHasDistinctRowsAndLanesWithinTheStreet) {
    engine::sys::srand48(19);
    const int count = walkerCount(drawLobbyUnit());
    // Forty rows exceed the largest count, 34, so each walker can have a row of his own.
    const std::vector<int> rows = chooseWalkerRows(count, 40, drawLobbyUnit);
    ASSERT_EQ(static_cast<int>(rows.size()), count);
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()).size(), rows.size());
    for (int i = 0; i < count; ++i) {
        const WalkerPlace place = placeWalker(kW, drawLobbyUnit);
        EXPECT_GE(place.lane, 0);
        EXPECT_LT(place.lane, kLaneCount);
        EXPECT_GE(place.x, 0.f);
        EXPECT_LE(place.x, 3.f * kW);
    }
}

TEST(LobbyWalkers, EachDecisionFromOneDraw) {
    struct Case {
        const char* what;
        ERoleStatus current;
        float x;
        float r;
        ERoleStatus next;
    };
    // Outside the street the draw only picks between the two ways back, whatever the current
    // status. Inside, an idle walker's choice is floor(5r): 0.5 gives 2, the second left status.
    const std::vector<Case> cases = {
        {"left of the street, low draw", ROLE_IDLE, -1.f, 0.2f, ROLE_RIGHT_2},
        {"left of the street, high draw", ROLE_LEFT_1, -1.f, 0.7f, ROLE_RIGHT_1},
        {"right of the street, low draw", ROLE_IDLE, 3.f * kW + 1.f, 0.49f, ROLE_LEFT_2},
        {"right of the street, high draw", ROLE_RIGHT_2, 3.f * kW + 1.f, 0.5f, ROLE_LEFT_1},
        {"on the far edge is still in the street", ROLE_RIGHT_1, 3.f * kW, 0.9f, ROLE_RIGHT_1},
        {"on the near edge is still in the street", ROLE_IDLE, 0.f, 0.9f, ROLE_RIGHT_2},
        {"walking stops on a low draw", ROLE_LEFT_2, 300.f, 0.3f, ROLE_IDLE},
        {"walking goes on on a high draw", ROLE_RIGHT_1, 300.f, 0.5f, ROLE_RIGHT_1},
        {"idle stays idle below 0.2", ROLE_IDLE, 300.f, 0.19f, ROLE_IDLE},
        {"idle 0.2..0.4", ROLE_IDLE, 300.f, 0.2f, ROLE_LEFT_1},
        {"idle 0.4..0.6", ROLE_IDLE, 300.f, 0.5f, ROLE_LEFT_2},
        {"idle 0.6..0.8", ROLE_IDLE, 300.f, 0.6f, ROLE_RIGHT_1},
        {"idle 0.8..1", ROLE_IDLE, 300.f, 0.99f, ROLE_RIGHT_2},
        {"idle at 1.0: five counts as idle", ROLE_IDLE, 300.f, 1.0f, ROLE_IDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decideStatus(c.current, c.x, kW, c.r), c.next);
    }
}

TEST(LobbyWalkers, WalkingMovesThreeHundredASecondItsWay) {
    struct Case {
        ERoleStatus status;
        float dx;
    };
    for (const Case& c : std::vector<Case>{{ROLE_IDLE, 0.f}, {ROLE_LEFT_1, -5.f}, {ROLE_LEFT_2, -5.f},
                                           {ROLE_RIGHT_1, 5.f}, {ROLE_RIGHT_2, 5.f}}) {
        SCOPED_TRACE(c.status);
        // 300 a second over a sixtieth is 5; the two statuses of one direction differ in no
        // distance.
        EXPECT_FLOAT_EQ(walkStep(c.status, 1.f / 60.f), c.dx);
    }
}

}  // namespace

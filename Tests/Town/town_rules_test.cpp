// The town hub's decisions as tables: the groups' wrapping, the carousel's drags (how far, once per
// touch or not, never during a turn), where each hint icon leads and which group shows afterwards,
// the screen each NPC opens, how a chapter run left unfinished is greeted, and the scenery pairs'
// wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/Town/TownRules.h"

namespace {

using town::Destination;
using town::Turn;

// The groups are 0 to 6. The first and last rows are the ones that wrap: from 0 the previous group
// is 6, and from 6 the next is 0. A plain group - 1 or group + 1 would pass the two middle rows
// and fail these.
TEST(TownRules, GroupsWrapAtBothEnds) {
    struct Case {
        int group;
        int next;
        int previous;
    };
    for (const Case c : {Case{0, 1, 6}, Case{3, 4, 2}, Case{5, 6, 4}, Case{6, 0, 5}}) {
        EXPECT_EQ(town::nextGroup(c.group), c.next) << c.group;
        EXPECT_EQ(town::previousGroup(c.group), c.previous) << c.group;
    }
}

// One touch: `begin` at x 0, then moves to each x while the carousel turns or not.
struct Move {
    // The finger's absolute position, not the step since the move before: after a start at 0, -250
    // then -400 means 400 to the left in all.
    float x;
    // Handed to the swipe with the move, so a row can start and end a turn between two moves.
    bool turning;
};
struct SwipeCase {
    const char* what;
    bool picture;  // the group pictures (100, no once-per-touch rule), else the NPC panel (200, once)
    std::vector<Move> moves;
    // One entry for each move, None included; the whole lists are compared, so a missing entry
    // fails the case as well.
    std::vector<Turn> turns;
};

// Each distance must be exceeded, so 200 on the panel turns nothing and 201 does. On the picture a
// turn moves the point that later moves are measured from: after the turn at -120, -200 is only 80
// away and gives None, while -221 is 101 away and turns again. The blocked move to -300 between
// them leaves that point at -120; measured from -300, -221 would be a drag to the right.
TEST(TownRules, CarouselDragsTurnByTheirDistanceAndRules) {
    const Turn N = Turn::None;
    const Turn L = Turn::ToNext;
    const Turn R = Turn::ToPrevious;
    // In the last row the blocked move to -250 neither uses up the touch's one turn nor shifts the
    // start: -260 is still measured from 0, so it is beyond 200 and turns.
    const std::vector<SwipeCase> cases = {
        {"150 on the panel turns nothing", false, {{-150, false}}, {N}},
        {"150 on the picture turns it once", true, {{-150, false}}, {L}},
        {"exactly the distance is not beyond it", false, {{-200, false}, {200, false}}, {N, N}},
        {"a drag right shows the previous group", false, {{201, false}}, {R}},
        {"600 on the panel turns once in the touch", false,
         {{-250, false}, {-400, false}, {-600, false}}, {L, N, N}},
        {"on the picture: once, blocked while turning, again 100 further after the redraw", true,
         {{-120, false}, {-300, true}, {-200, false}, {-221, false}}, {L, N, N, L}},
        {"the picture measures from the last turn, either way", true,
         {{-101, false}, {-50, false}, {0, false}}, {L, N, R}},
        {"a second swipe during a turn does nothing", false, {{-250, true}}, {N}},
        {"the panel after a blocked turn may still turn in that touch", false,
         {{-250, true}, {-260, false}}, {N, L}},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument is the once-per-touch rule, which holds for the panel only.
        town::CarouselSwipe swipe(c.picture ? town::kPictureSwipe : town::kPanelSwipe, !c.picture);
        swipe.begin(0.f);
        std::vector<Turn> turns;
        for (const Move& move : c.moves) {
            // One swipe object takes the moves in order, since its answer depends on the turns it
            // gave earlier in the touch.
            turns.push_back(swipe.move(move.x, move.turning));
        }
        EXPECT_EQ(turns, c.turns);
    }
}

// The start is 300, not 0, to show that begin sets the point of measurement: 50 is 250 to the left
// of it and turns. At -400 the finger is 700 away, yet the touch has had its turn. The second
// begin clears that, and 300 from 0 turns the other way.
TEST(TownRules, ANewTouchOnThePanelMayTurnAgain) {
    town::CarouselSwipe swipe(town::kPanelSwipe, true);
    swipe.begin(300.f);
    EXPECT_EQ(swipe.move(50.f, false), Turn::ToNext);
    EXPECT_EQ(swipe.move(-400.f, false), Turn::None);
    swipe.begin(0.f);
    EXPECT_EQ(swipe.move(300.f, false), Turn::ToPrevious);
}

// The position in the list is the tag, so the order of the entries matters. Tags just outside, -1
// and 12, must give None.
TEST(TownRules, EachNpcTagOpensItsScreen) {
    const std::vector<Destination> byTag = {
        Destination::Treatment, Destination::Missions,  Destination::Cooking,   Destination::Restaurant,
        Destination::Blacksmith, Destination::Pawnshop, Destination::Market,    Destination::Altar,
        Destination::TrialLobby, Destination::XZDungeon, Destination::ChallengeDungeon, Destination::Pet,
    };
    // The list is indexed without a bounds check, so it needs at least kNpcTagCount entries; a new
    // tag needs its entry here too.
    for (int tag = 0; tag < town::kNpcTagCount; ++tag) {
        EXPECT_EQ(town::npcDestination(tag), byTag[static_cast<std::size_t>(tag)]) << tag;
    }
    EXPECT_EQ(town::npcDestination(-1), Destination::None);
    EXPECT_EQ(town::npcDestination(12), Destination::None);
}

TEST(TownRules, EachHintIconLeadsToItsScreenAndGroup) {
    struct Case {
        int tag;
        Destination destination;
        // -1 when the route names no group, which does not mean that it leads nowhere: 10008 opens
        // the trial lobby and has -1 here.
        int groupAfter;
        // The same numbering as npcDestination's tags: 10001 leads to Pet with NPC tag 11, and tag
        // 11 opens Pet. -1 goes with the tags that have no route.
        int npcTag;
    };
    const std::vector<Case> cases = {
        {10000, Destination::Treatment, 0, 0},        {10001, Destination::Pet, 6, 11},
        {10002, Destination::Altar, 4, 7},            {10003, Destination::Cooking, 1, 2},
        {10004, Destination::Restaurant, 1, 3},       {10005, Destination::Market, 3, 6},
        {10006, Destination::ChallengeDungeon, 5, 10}, {10007, Destination::Missions, 0, 1},
        {10008, Destination::TrialLobby, -1, 8},      {10009, Destination::None, -1, -1},
        {9999, Destination::None, -1, -1},            {0, Destination::None, -1, -1},
    };
    for (const Case& c : cases) {
        const town::HintRoute route = town::hintRoute(c.tag);
        EXPECT_EQ(route.destination, c.destination) << c.tag;
        EXPECT_EQ(route.groupAfter, c.groupAfter) << c.tag;
        EXPECT_EQ(route.npcTag, c.npcTag) << c.tag;
    }
}

// The saved level counts only for an interrupted run: {false, 5} still heals. With an interruption
// the limit lies between 0 and 1, so level 1 is offered, while 0 and -1 are given up.
TEST(TownRules, AChapterRunLeftUnfinishedIsOfferedOnlyWithASavedLevel) {
    struct Case {
        bool interrupted;
        int savedLevel;
        town::RunOnEntry entry;
    };
    const std::vector<Case> cases = {
        {false, 5, town::RunOnEntry::Heal},     {false, -1, town::RunOnEntry::Heal},
        {true, 3, town::RunOnEntry::OfferContinue}, {true, 1, town::RunOnEntry::OfferContinue},
        {true, 0, town::RunOnEntry::GiveUp},    {true, -1, town::RunOnEntry::GiveUp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(town::runOnEntry(c.interrupted, c.savedLevel), c.entry) << c.interrupted << " " << c.savedLevel;
    }
}

TEST(TownRules, LayerPairsWrapSoThatNoGapShows) {
    struct Case {
        const char* what;
        town::LayerPair pair;
        town::LayerPair right;   // after wrapMovingRight
        town::LayerPair left;    // after wrapMovingLeft
        // Each call wraps a value at most once: {640, 0} becomes {-640, 0}. Wrapping that result
        // to the left as well would send it straight back to 640.
        town::LayerPair either;  // after wrapEitherWay
    };
    const float w = 640.f;
    // A value at or beyond the width on the checked side is placed one width from its partner: 650
    // beside 10 becomes 10 - 640 = -630. Shifting it by two widths would agree there but not in
    // the last row, where -700 beside 20 must become 20 + 640 = 660, not 580. Exactly 640 or -640
    // already counts as out.
    const std::vector<Case> cases = {
        {"inside: nothing moves", {-100, 540}, {-100, 540}, {-100, 540}, {-100, 540}},
        {"the copy went out right", {10, 650}, {10, -630}, {10, 650}, {10, -630}},
        {"the layer went out right", {640, 0}, {-640, 0}, {640, 0}, {-640, 0}},
        {"the layer went out left", {-640, 0}, {-640, 0}, {640, 0}, {640, 0}},
        {"the copy went out left", {20, -700}, {20, -700}, {20, 660}, {20, 660}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const town::LayerPair right = town::wrapMovingRight(c.pair, w);
        const town::LayerPair left = town::wrapMovingLeft(c.pair, w);
        const town::LayerPair either = town::wrapEitherWay(c.pair, w);
        EXPECT_FLOAT_EQ(right.a, c.right.a);
        EXPECT_FLOAT_EQ(right.b, c.right.b);
        EXPECT_FLOAT_EQ(left.a, c.left.a);
        EXPECT_FLOAT_EQ(left.b, c.left.b);
        EXPECT_FLOAT_EQ(either.a, c.either.a);
        EXPECT_FLOAT_EQ(either.b, c.either.b);
    }
}

}  // namespace

/*
 * Answers the town's questions with plain values: which group is next, whether a drag turns, where
 * a tag leads and where paired layers go. Only CarouselSwipe keeps state between calls, and its
 * begin() has to run at each touch start. Tags outside the tables get an empty answer rather than
 * a read past the end.
 */
#include "GUI/Town/TownRules.h"

#include <array>

namespace town {

// A group out of range also lands on 0: 5 gives 6, while 6, 9 and -1 give 0.
int nextGroup(int group) { return group >= kGroupCount - 1 || group < 0 ? 0 : group + 1; }

int previousGroup(int group) { return group <= 0 || group >= kGroupCount ? kGroupCount - 1 : group - 1; }

Turn turnForDrag(float dx, float threshold) {
    if (dx < -threshold) {
        return Turn::ToNext;
    }
    if (dx > threshold) {
        return Turn::ToPrevious;
    }
    return Turn::None;
}

void CarouselSwipe::begin(float x) {
    start_ = x;
    swiped_ = false;
}

Turn CarouselSwipe::move(float x, bool turning) {
    if (turning || (oncePerTouch_ && swiped_)) {
        return Turn::None;
    }
    const Turn turn = turnForDrag(x - start_, threshold_);
    if (turn != Turn::None) {
        // With a threshold of 100, a touch from 400 to 290 turns to the next group; a further turn
        // the same way then needs x below 190.
        start_ = x;
        swiped_ = true;
    }
    return turn;
}

Destination npcDestination(int npcTag) {
    // The tag is the index, so the order of the entries matters.
    static constexpr std::array<Destination, kNpcTagCount> kByTag = {
        Destination::Treatment, Destination::Missions,  Destination::Cooking,    Destination::Restaurant,
        Destination::Blacksmith, Destination::Pawnshop, Destination::Market,     Destination::Altar,
        Destination::TrialLobby, Destination::XZDungeon, Destination::ChallengeDungeon, Destination::Pet,
    };
    if (npcTag < 0 || npcTag >= kNpcTagCount) {
        return Destination::None;
    }
    return kByTag[static_cast<std::size_t>(npcTag)];
}

HintRoute hintRoute(int hintTag) {
    // Tag 10002 is row 2: it opens the altar, shows group 4 and reports NPC 7. The NPC tags must
    // agree with the order in npcDestination().
    static constexpr std::array<HintRoute, 9> kByHint = {{
        {Destination::Treatment, 0, 0},
        {Destination::Pet, 6, 11},
        {Destination::Altar, 4, 7},
        {Destination::Cooking, 1, 2},
        {Destination::Restaurant, 1, 3},
        {Destination::Market, 3, 6},
        {Destination::ChallengeDungeon, 5, 10},
        {Destination::Missions, 0, 1},
        {Destination::TrialLobby, -1, 8},
    }};
    const int hint = hintTag - kHintTagBase;
    if (hint < 0 || static_cast<std::size_t>(hint) >= kByHint.size()) {
        return {};
    }
    return kByHint[static_cast<std::size_t>(hint)];
}

RunOnEntry runOnEntry(bool runInterrupted, int savedLevel) {
    if (!runInterrupted) {
        return RunOnEntry::Heal;
    }
    return savedLevel > 0 ? RunOnEntry::OfferContinue : RunOnEntry::GiveUp;
}

LayerPair wrapMovingRight(LayerPair pair, float width) {
    if (pair.a >= width) {
        // With width 640, a at 650 and b at 10, a goes to -630. Measuring from the partner keeps
        // the overshoot of 10.
        pair.a = pair.b - width;
    } else if (pair.b >= width) {
        pair.b = pair.a - width;
    }
    return pair;
}

LayerPair wrapMovingLeft(LayerPair pair, float width) {
    if (pair.a <= -width) {
        pair.a = pair.b + width;
    } else if (pair.b <= -width) {
        pair.b = pair.a + width;
    }
    return pair;
}

LayerPair wrapEitherWay(LayerPair pair, float width) {
    const LayerPair left = wrapMovingLeft(pair, width);
    const LayerPair right = wrapMovingRight(pair, width);
    // The copy that a wrap changed wins. For -650 and -10 at width 640, the left test gives 630
    // and the right one changes nothing.
    return {left.a != pair.a ? left.a : right.a, left.b != pair.b ? left.b : right.b};
}

}  // namespace town

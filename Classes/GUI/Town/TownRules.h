// The town hub's decisions, free of the screen: the seven NPC groups of the carousel and how they
// wrap, when a drag turns the carousel (by how far, once per touch or not), where a tap on an NPC
// or on a hint icon leads and which group the carousel shows afterwards, how the town greets a
// chapter run left unfinished, and how the paired scenery layers wrap so that no gap shows.
// The screen (SelectForm) carries them out.
#pragma once

namespace town {

constexpr int kGroupCount = 7;  // `EISLANDID` 0..6
constexpr int kNpcTagCount = 12;
constexpr int kHintTagBase = 10000;

// The group after and before one, wrapping 6 -> 0 and 0 -> 6.
int nextGroup(int group);
int previousGroup(int group);

// --- Swipes ---
enum class Turn {
    None,
    ToNext,      // the drag went left: the next group comes to the centre
    ToPrevious,  // the drag went right: the previous group comes to the centre
};
// The turn a drag of `dx` from the touch start asks for, beyond `threshold` either way.
Turn turnForDrag(float dx, float threshold);

constexpr float kPanelSwipe = 200.f;    // the NPC panel, its places and its hint icons
constexpr float kPictureSwipe = 100.f;  // the group pictures

// One touch's drag over a part of the carousel. The NPC panel turns at most once per touch; the
// group pictures turn again once the last turn's redraw is over and the drag went on far enough.
// No turn while one runs. After a turn the drag is measured from where it stood.
class CarouselSwipe {
public:
    CarouselSwipe(float threshold, bool oncePerTouch) : threshold_(threshold), oncePerTouch_(oncePerTouch) {}
    void begin(float x);
    Turn move(float x, bool turning);

private:
    float threshold_;
    bool oncePerTouch_;
    float start_ = 0.f;
    bool swiped_ = false;
};

// --- Where taps lead ---
enum class Destination {
    None,
    Treatment,
    Missions,
    Cooking,
    Restaurant,
    Blacksmith,
    Pawnshop,
    Market,
    Altar,
    TrialLobby,  // gated by the town itself (`kTrialGate`)
    XZDungeon,
    ChallengeDungeon,
    Pet,
};
constexpr int kTrialGate = 19;

// The screen an NPC of the tag opens (None for a tag outside 0..11).
Destination npcDestination(int npcTag);

struct HintRoute {
    Destination destination = Destination::None;
    int groupAfter = -1;  // the group the carousel shows afterwards; -1 unchanged
    int npcTag = -1;      // the NPC whose screen it opens (analytics); -1 none
};
// Where a hint icon of the tag (10000 + hint id) leads; a tag outside 10000..10008 leads nowhere.
HintRoute hintRoute(int hintTag);

// --- A chapter run left unfinished ---
enum class RunOnEntry {
    Heal,          // no run left unfinished: the hero is healed
    OfferContinue, // "Dialog26" asks whether to continue the saved level
    GiveUp,        // a run without a saved level is given up at once, then the hero is healed
};
RunOnEntry runOnEntry(bool runInterrupted, int savedLevel);

// --- Scenery ---
// Two copies of a layer of width `width` side by side; after a move, the one that went a whole
// width out on the side it moves to is put back behind the other.
struct LayerPair {
    float a;
    float b;
};
// Moving right (x grows): a copy at `width` or beyond goes to the other's x - width.
LayerPair wrapMovingRight(LayerPair pair, float width);
// Moving left: a copy at -width or below goes to the other's x + width.
LayerPair wrapMovingLeft(LayerPair pair, float width);
// Either way, both tests on the pair as it stood (the front layer, moved by actions of its own).
LayerPair wrapEitherWay(LayerPair pair, float width);

}  // namespace town

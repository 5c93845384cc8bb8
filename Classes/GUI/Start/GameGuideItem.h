// One tutorial guide item as the guide screen plays it: a row of `TblGameGuideItem` read into its
// per-step lists, and the small readers of a step's texts (a tap target {window id, tag}, a swipe
// path "[x,y]|[x,y]", a grant line "{type,id,count}|...", a dialogue line "portrait:text").
//
// The step kinds are one table (`guideStepKind`): whether a step opens with dialogue and what the
// player must do after it (nothing, a tap on a target, a swipe).
//
// Bad rows never reach the screen half read: a missing row is refused (logged), and a row whose
// per-step lists are shorter than its "SwitchCount" is logged and plays only the steps that every
// list covers.
#pragma once

#include <string>
#include <vector>

#include "Engine/Types.h"
#include "Logic/Bag.h"

// What the player does to end a step once its dialogue (if any) is over.
enum class GuideAction { None, Tap, Swipe };

struct GuideStepKind {
    bool dialogue;
    GuideAction action;
};

// "TypeList" values: 0 tap, 1 swipe, 2 dialogue only, 3 dialogue then tap, any other dialogue
// then swipe.
GuideStepKind guideStepKind(int type);

// `GAMEGUIDE_HOLE_TYPE`: the highlight cut over a tap target; 0 or less: none.
enum GAMEGUIDE_HOLE_TYPE : int {
    GAMEGUIDE_HOLE_NONE = 0,
    GAMEGUIDE_HOLE_ELLIPSE = 1,
    GAMEGUIDE_HOLE_RECT = 2,
};

// The window id of a tap target on the HUD of the town hub, the battle or the rest stop.
constexpr int kGuideHudWindow = 100;

struct GuideItem {
    int id = -1;
    float layerAlpha = 0.f;
    int stepCount = 0;
    int guideId = -1;  // the guide marked done when the item ends; -1 none
    int nextId = -1;   // the item that follows; -1 none
    std::vector<int> types;
    std::vector<int> holes;
    std::vector<std::string> positions;        // tap target or swipe path, per step
    std::vector<std::string> dialoguePoints;   // "[x,y]" in design units, per step
    std::vector<std::string> contents;         // dialogue lines joined by "|", per step
    std::vector<std::string> grants;           // "NA" or grant entries joined by "|", per step
};

// Reads the item's row; false (logged) when the table has none.
bool readGuideItem(int itemId, GuideItem& item);

struct GuideTapTarget {
    int windowId = -1;
    int tag = -1;
};
// "{window id, tag}"; false (logged) when it does not hold two numbers.
bool readTapTarget(const std::string& line, GuideTapTarget& target);

// "[x,y]|[x,y]": the start and the end of the finger's path; false (logged) unless two points.
bool readSwipePath(const std::string& line, engine::Vec2& start, engine::Vec2& end);

// The grants of a step: "NA" (or nothing) gives none; each entry "{type,id,count}" (for gold,
// gouyu and daibi the amount is the second number). Entries too short to read are logged and
// skipped.
std::vector<logic::Reward> readGuideGrants(const std::string& line);

struct GuideDialogueLine {
    std::string portrait;  // the `TblGameStorySystemIcon` row name, exactly as written
    std::string text;
};
// "portrait:text", cut at the first ":"; a line without one is all text (logged).
GuideDialogueLine readDialogueLine(const std::string& line);

// The pieces of a text cut at a delimiter; the empty text gives none.
std::vector<std::string> splitGuideText(const std::string& text, const std::string& delimiter);

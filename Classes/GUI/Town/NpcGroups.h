// One NPC group of the town as its `TblNPC` row "%0.1f" of the group (0..6) describes it: the
// group's picture, the hints its side arrows announce, and per NPC (at most three, one per place)
// its tag (0..11, the key of what a tap opens), standing and appearance animations, scale, place,
// name picture and hint. Entry i of every list belongs to the i-th NPC; a missing entry takes its
// default (scale 1, no appearance animation, no name picture, no hint), an NPC past the third or
// with a tag outside 0..11 is logged and left out, and a missing row is an empty group.
#pragma once

#include <string>
#include <vector>

#include "Engine/Types.h"

namespace town {

struct TownNpc {
    int tag = -1;
    int animation = -1;      // `TblAnimation` row of the standing animation; also the skeleton's tag
    int showAnimation = -1;  // of the appearance, -1 none
    float scale = 1.f;
    engine::Vec2 position;
    engine::Size size;
    std::string nameImage;   // "NA" for none
    engine::Vec2 namePosition;
    int hint = -1;           // `ETishengTip` shown over the NPC, -1 none
    std::string name;        // for analytics
};

struct NpcGroup {
    std::string image;
    std::vector<TownNpc> npcs;
    std::vector<int> leftHints;
    std::vector<int> rightHints;
};

constexpr int kMaxNpcsPerGroup = 3;

NpcGroup readNpcGroup(int group);

}  // namespace town

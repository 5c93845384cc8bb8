// How a hero skeleton is dressed, written once for the player's own hero, the ranked players'
// figures and the lobby's walkers: an outfit names three `TblEquip` ids (mask, weapon, body;
// -1 for none), and `dressHero` puts their "SkinName" pictures on the skeleton. A mask's
// "SkinName" holds the front and back pictures ("front|back") for the slots "mianju" and
// "B_mianju", a weapon's the picture of the slot "weapon", a body's the name of a skin of the
// skeleton. Nothing worn, or a piece whose row or pictures are missing, shows the default picture
// ("res/Avatar/mianju.png", "res/Avatar/B_mianju.png", "res/Avatar/weapon.png") or the default
// skin "chushiwumianju"; a missing row or skin is logged.
#pragma once

#include <string>
#include <vector>

class Bag;
class mySpine;

// The hero skeleton that the town's places show and dress: the player's own hero, the ranked
// players' figures and the lobby's walkers.
constexpr const char* kHeroSkeletonJson = "res/spine/chuxinzhe.json";
constexpr const char* kHeroSkeletonAtlas = "res/spine/chuxinzhe.atlas";

struct HeroOutfit {
    static constexpr int kNone = -1;
    int mask = kNone;
    int weapon = kNone;
    int body = kNone;
};

// The worn slots that dress a hero: mask 0, weapon 2, body 3.
constexpr int kOutfitMaskSlot = 0;
constexpr int kOutfitWeaponSlot = 2;
constexpr int kOutfitBodySlot = 3;

// The outfit of a list of ids in the order mask, weapon, body; missing entries are none.
HeroOutfit outfitFromIds(const std::vector<int>& ids);
// The outfit of a profile's worn-equipment item strings: an item whose index is 0 gives the mask,
// 2 the weapon, 3 the body (the last such item wins); unreadable strings and other slots are
// skipped.
HeroOutfit outfitFromWornItems(const std::vector<std::string>& itemStrings);
// The outfit of the worn equipment in a bag (null: nothing worn).
HeroOutfit outfitFromBag(const Bag* bag);

void dressHero(mySpine* hero, const HeroOutfit& outfit);

// The kinds of things a reward, a gift or a bag slot can hold, and the design table each kind's
// rows live in: equipment in `TblEquip`, plain items in `TblItem`, star items in
// `TblXingzhouItem`; gold, gouyu and daibi are currencies with no row. The player model and the
// screens both read them, so they sit with the tables rather than with either.
#pragma once

#include <rapidjson/document.h>

namespace logic {

enum EGameItemType { kItemEquip = 0, kItemPlain = 1, kItemGold = 2, kItemGouyu = 3, kItemStar = 4, kItemDaibi = 5 };

// One reward or gift: an `EGameItemType`, a table id and a count (for gold, gouyu and daibi the
// amount).
struct Reward {
    int type = 0;
    int id = 0;
    int count = 0;
};

// The design row of an item of the kind, or null for currencies, other kinds and unknown ids.
const rapidjson::Value* itemRowOf(int type, int id);

}  // namespace logic

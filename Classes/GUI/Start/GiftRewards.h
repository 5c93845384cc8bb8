// The two rules of the gift-code reward panel that need no screen: reading the gifts text of the
// login web service, and placing the reward icons in the panel's scroll view.
//
// The gifts text lists rewards joined by ","; each is numbers joined by "*": the item type, then
// for equipment (0), items (1) and star items (4) the id and the count, for gold (2), gouyu (3)
// and daibi (5) the amount (a further number is ignored). An entry that is not made of whole
// numbers, lacks a number it needs or names another type is logged and skipped.
//
// Icons sit three to a row: the first centred at (start x, top - 5 - h / 2), each next one in a
// row 10 units right of the previous one's width, every fourth one at the start x of a new row
// h + 10 lower; the top is r x h + 10 x r - 1 for r rows, or the view's height when that is not
// larger.
#pragma once

#include <string>
#include <vector>

#include "Engine/Types.h"
#include "Config/ItemKinds.h"

namespace gift {

constexpr int kIconsPerRow = 3;
constexpr float kIconGap = 10.f;
constexpr float kTopMargin = 5.f;

// The rewards in order; a currency reward is {type, 0, amount}.
std::vector<logic::Reward> readGiftRewards(const std::string& text);

// The top of the icon area for `count` icons of height `iconHeight` in a view of `viewHeight`.
float iconAreaTop(int count, float iconHeight, float viewHeight);
// The centre of icon `index` (0-based).
engine::Vec2 iconPosition(int index, const engine::Vec2& start, const engine::Size& iconSize, float top);

}  // namespace gift

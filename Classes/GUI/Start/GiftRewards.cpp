/*
 * Parses a gift text into rewards and computes where their icons go. readGiftRewards cuts the text
 * into entries and keeps those that readEntry accepts. The layout functions work as a pair:
 * iconPosition measures downwards from the top that iconAreaTop returns, so both need the same
 * icon height.
 */
#include "GUI/Start/GiftRewards.h"

#include "Common/QelNumberText.h"
#include <climits>
#include <cstdlib>

#include "Engine/Log.h"
#include "GUI/FormKit.h"
#include "Logic/Currency.h"

namespace gift {

namespace {

// A whole decimal number in the int range, nothing else.
bool readNumber(const std::string& text, int& value) {
    long long number = 0;
    // The limits passed here make the cast below lossless.
    if (!qel::QelNumberText::readWhole(text, INT_MIN, INT_MAX, number)) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool readEntry(const std::string& entry, logic::Reward& reward) {
    std::vector<int> numbers;
    for (const std::string& part : formkit::splitList(entry, "*")) {
        int value = 0;
        if (!readNumber(part, value)) {
            return false;
        }
        numbers.push_back(value);
    }
    if (numbers.size() < 2) {
        return false;
    }
    const int type = numbers[0];
    // Currencies are handled before the three-number check because "2*500" is complete with two
    // numbers and becomes {2, 0, 500}.
    if (logic::isCurrencyItemType(type)) {
        reward = {type, 0, numbers[1]};
        return true;
    }
    if (type != logic::kItemEquip && type != logic::kItemPlain && type != logic::kItemStar) {
        return false;
    }
    if (numbers.size() < 3) {
        return false;
    }
    reward = {type, numbers[1], numbers[2]};
    return true;
}

}  // namespace

std::vector<logic::Reward> readGiftRewards(const std::string& text) {
    std::vector<logic::Reward> rewards;
    if (text.empty()) {
        return rewards;
    }
    for (const std::string& entry : formkit::splitList(text, ",")) {
        logic::Reward reward;
        if (!readEntry(entry, reward)) {
            QEL_LOGE("gift reward \"%s\" is not type*id*count or type*amount; skipped", entry.c_str());
            // One bad entry does not drop its neighbours; the rest keep their order.
            continue;
        }
        rewards.push_back(reward);
    }
    return rewards;
}

float iconAreaTop(int count, float iconHeight, float viewHeight) {
    // Rounds up: 3 icons give 1 row, 4 give 2. Zero icons give no rows and a top of -1, so the
    // view height is returned.
    const int rows = (count + kIconsPerRow - 1) / kIconsPerRow;
    const float top = rows * iconHeight + kIconGap * rows - 1.f;
    return top > viewHeight ? top : viewHeight;
}

engine::Vec2 iconPosition(int index, const engine::Vec2& start, const engine::Size& iconSize, float top) {
    // Index 4 is row 1, column 1. With start x 50, icons of 80 by 80 and top 179, its centre is
    // (140, 44).
    const int row = index / kIconsPerRow;
    const int column = index % kIconsPerRow;
    return engine::Vec2(start.x + column * (iconSize.width + kIconGap),
                        top - kTopMargin - iconSize.height / 2.f - row * (iconSize.height + kIconGap));
}

}  // namespace gift

// How the screens show an item: the quality frame behind its icon, its level badge with the
// strengthening "+n", the wording of a property pair and of an equipment item's secondary
// property, and how many worn pieces belong to a set. The bag, equipment, shop, mail, mission,
// star-item and rest-stop screens share these; `Form` offers them to every screen as its own.
#pragma once

#include <string>
#include <utility>

#include "Engine/Types.h"

namespace engine {
class Node;
}

// An item's quality, which picks the frame behind its icon.
enum EEquipQuality : int {
    EQUIP_QUALITY_WHITE = 1,
    EQUIP_QUALITY_GREEN = 2,
    EQUIP_QUALITY_BLUE = 3,
    EQUIP_QUALITY_PURPLE = 4,
    EQUIP_QUALITY_ORANGE = 5,
};

class ItemPresentation {
public:
    static constexpr int kQualityFrameTag = 30000;
    static constexpr int kLevelBadgeZ = 11;

    // --- Icon decorations ---
    static std::string qualityFrameFile(int quality);
    // The colour of an item's name by its quality (1 white, 2 green, 3 blue, 4 purple, 5 orange;
    // any other value white).
    static engine::Color3B qualityColor(int quality);
    // The quality frame behind the icon (z -1, centred); the first form tags it 30000.
    static void setSlotQualityImg(int quality, engine::Node* icon);
    static void setSlotQualityImg_Xingzhou(int quality, engine::Node* icon);
    // The level badge (and a green "+plus" when plus >= 1), in a corner or at the top edge.
    static void setEquipLevel(engine::Node* icon, int level, int plus, bool corner);
    static void setXingzhouLevel(engine::Node* icon, int level, int plus) { setEquipLevel(icon, level, plus, true); }

    // --- Property texts ---
    // {type, value}: the type's name, "+", the value truncated, "%" for types 4 and 5.
    static std::string getPropertyString(const std::pair<float, float>& property);
    // How many of the six worn slots hold an item of the set.
    static int getTaozhuangCount(int setId);
    // A secondary property of an equipment item worded through its prefix's format (<= 63 bytes).
    static std::string getSencondPropertyString(int equipId, int prefixId, int value);

protected:
    ItemPresentation() = default;
    ~ItemPresentation() = default;
};

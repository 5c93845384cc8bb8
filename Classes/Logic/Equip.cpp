#include "Logic/Equip.h"

#include <algorithm>

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Engine/Log.h"
#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"

void Equip::setEquipPropertyValue(const std::pair<int, float>& pair, bool add) {
    const float amount = add ? pair.second : -pair.second;
    std::vector<float> total = player_.totalProperty;
    logic::addToProperty(total, logic::targetsOfPropertyIndex(pair.first), amount);
    if (add && pair.first == logic::kPropMaxBlood) {
        player_.curBlood += pair.second;
    }
    player_.refreshVecTotalHeroProperty(total);
}

void Equip::setEquipPrefixValue(const obj_bag_item& item, bool add) {
    std::vector<float> total = player_.totalProperty;
    const std::size_t count = std::min(item.prefix_ids.size(), item.prefix_values.size());
    for (std::size_t j = 0; j < count; ++j) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblPrefix(), item.prefix_ids[j]);
        if (row == nullptr) {
            QEL_LOGE("equipment prefix %d has no table row", item.prefix_ids[j]);
            continue;
        }
        const float value = static_cast<float>(item.prefix_values[j]);
        logic::addToProperty(total, logic::targetsOfEquipPrefixType(config::readInt(row, "Type")), add ? value : -value);
    }
    player_.refreshVecTotalHeroProperty(total);
}

void Equip::setEquipProperty(const obj_bag_item& item, bool add) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->equip(), item.id);
    int index = 0;
    float value = 0.0f;
    if (row != nullptr && logic::readIndexValuePair(logic::pieceAt(config::readStr(row, "MainProperty"), "\n", item.level), index, value)) {
        setEquipPropertyValue({index, value}, add);
    } else {
        QEL_LOGE("equipment %d has no main property at level %d", item.id, item.level);
    }
    setEquipPrefixValue(item, add);
}

void Equip::clearTaozhuangStatus() {
    std::vector<float> total = player_.totalProperty;
    std::vector<float>& bonus = player_.setBonusProperty;
    bonus.resize(logic::kSetBonusCount, 0.0f);
    for (int kind = 0; kind < logic::kSetBonusCount; ++kind) {
        const float value = bonus[static_cast<std::size_t>(kind)];
        if (value > 0.0f) {
            logic::addToProperty(total, logic::targetsOfSetBonusKind(kind), -value);
        }
    }
    bonus.assign(logic::kSetBonusCount, 0.0f);
    player_.refreshVecTotalHeroProperty(total);
}

void Equip::addTaozhuangStatus() {
    std::vector<std::pair<int, int>> pieces;  // set id, worn pieces, in order of first appearance
    for (const logic::BagItemPtr& item : player_.getBag()->items(logic::kBagWornEquip)) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->equip(), item->id);
        const int set = config::readInt(row, "TaozhuangID", -1);
        if (set == -1) {
            continue;
        }
        auto found = std::find_if(pieces.begin(), pieces.end(), [set](const auto& p) { return p.first == set; });
        if (found == pieces.end()) {
            pieces.emplace_back(set, 1);
        } else {
            ++found->second;
        }
    }
    std::vector<float>& bonus = player_.setBonusProperty;
    bonus.resize(logic::kSetBonusCount, 0.0f);
    for (const auto& [set, count] : pieces) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblTaozhuang(), set);
        if (row == nullptr) {
            QEL_LOGE("equipment set %d has no table row", set);
            continue;
        }
        const std::vector<int> thresholds = logic::intList(config::readStr(row, "EquipSum"));
        const std::vector<std::string> effects = logic::splitText(config::readStr(row, "EffectValue"), "\n");
        for (std::size_t k = 0; k < thresholds.size() && k < effects.size(); ++k) {
            int kind = 0;
            float value = 0.0f;
            if (count < thresholds[k] || !logic::readIndexValuePair(effects[k], kind, value)) {
                continue;
            }
            if (kind < 0 || kind >= logic::kSetBonusCount) {
                QEL_LOGE("set %d names bonus kind %d; ignored", set, kind);
                continue;
            }
            bonus[static_cast<std::size_t>(kind)] += value;
        }
    }
    std::vector<float> total = player_.totalProperty;
    for (int kind = 0; kind < logic::kSetBonusCount; ++kind) {
        const float value = bonus[static_cast<std::size_t>(kind)];
        if (value > 0.0f) {
            logic::addToProperty(total, logic::targetsOfSetBonusKind(kind), value);
        }
    }
    player_.refreshVecTotalHeroProperty(total);
}

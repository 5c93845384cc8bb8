#include "Logic/Xingzhou.h"

#include <algorithm>

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Engine/Log.h"
#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"

void Xingzhou::clearXingzhouEffectValue() {
    std::vector<float> total = player_.totalProperty;
    std::vector<float>& effects = player_.starProperty;
    effects.resize(logic::kStarEffectCount, 0.0f);
    for (int type = 0; type < logic::kStarEffectCount; ++type) {
        logic::addToProperty(total, logic::targetsOfStarEffectType(type), -effects[static_cast<std::size_t>(type)]);
    }
    effects.assign(logic::kStarEffectCount, 0.0f);
    player_.refreshVecTotalHeroProperty(total);
}

void Xingzhou::addXingzhouEffectValue() {
    std::vector<float> total = player_.totalProperty;
    std::vector<float>& effects = player_.starProperty;
    effects.resize(logic::kStarEffectCount, 0.0f);
    for (const logic::BagItemPtr& item : player_.getBag()->items(logic::kBagWornStar)) {
        const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblXingzhouItem(), item->id);
        int type = 0;
        float value = 0.0f;
        if (row == nullptr ||
            !logic::readIndexValuePair(logic::pieceAt(config::readStr(row, "xingzhouEffect"), "\n", item->level), type, value)) {
            QEL_LOGE("star item %d has no effect at level %d", item->id, item->level);
            continue;
        }
        if (type < 0 || type >= logic::kStarEffectCount) {
            QEL_LOGE("star item %d names effect type %d; ignored", item->id, type);
            continue;
        }
        effects[static_cast<std::size_t>(type)] = value;
        logic::addToProperty(total, logic::targetsOfStarEffectType(type), value);
        if (type == 0) {
            player_.curBlood += value;
        }
    }
    player_.refreshVecTotalHeroProperty(total);
}

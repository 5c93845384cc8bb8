#include "Logic/Cook.h"

#include <algorithm>

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Engine/Log.h"
#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"

void Cook::initCookLevel(const std::vector<int>& ranks, const std::vector<int>& stars) {
    player_.cookGrades = logic::exactOr(ranks, 3, 1);
    player_.cookStars = logic::exactOr(stars, 3, 1);
}

void Cook::applyDish(int dish, float sign) {
    std::vector<float> total = player_.totalProperty;
    const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->cookItems(), dish);
    const int rank = logic::valueAt(player_.cookGrades, dish);
    const int star = logic::valueAt(player_.cookStars, dish);
    const std::string line = logic::pieceAt(config::readStr(row, "xiedaiShuxingValue"), "\n", rank - 1);
    int index = 0;
    float value = 0.0f;
    if (row == nullptr || !logic::readIndexValuePair(logic::pieceAt(line, "|", star - 1), index, value)) {
        QEL_LOGE("dish %d has no carried bonus at rank %d star %d", dish, rank, star);
    } else {
        logic::addToProperty(total, logic::targetsOfPropertyIndex(index), sign * value);
    }
    player_.refreshVecTotalHeroProperty(total);
}

void Cook::clearCookPropertyValue() {
    if (player_.carriedDish == -1) {
        return;
    }
    applyDish(player_.carriedDish, -1.0f);
}

void Cook::refreshCookPropertyValue(int dish) {
    if (dish == -1) {
        return;
    }
    applyDish(dish, 1.0f);
}

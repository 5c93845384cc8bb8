/*
 * Keeps the rank and level of the seven artifacts and the three-entry formation, and keeps the
 * hero's total property in step with them. A request runs in a fixed order: check the input, take
 * the cost if it has one, remove the old bonus, store the new values, add the new bonus, send.
 * Removing and adding are one calculation with opposite signs, run over the slots, ranks and
 * levels the player holds at that moment. The removal must therefore come before those values
 * change and the addition after, or the total keeps a remainder.
 */
#include "Logic/Shenqi.h"

#include <algorithm>

#include "Common/QelUtils.h"
#include "Config/TableColumns.h"
#include "Logic/BloodBonus.h"
#include "Logic/LogicPorts.h"
#include "Net/Messages.h"

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Engine/Log.h"
#include "Logic/Bag.h"
#include "Logic/HeroProperties.h"
#include "Logic/IndexedValues.h"
#include "Logic/LoginInfoPart.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Logic/ServiceCosts.h"

void Shenqi::initShenqiLevel(const std::vector<int>& ranks, const std::vector<int>& levels) {
    player_.shenqiStages = logic::exactOr(ranks, logic::kShenqiCount, 0);
    player_.shenqiStars = logic::exactOr(levels, logic::kShenqiCount, 0);
}

// Compares the two counts only. Both lists need one entry per artifact because the artifact's
// table row number is used as the index into them.
bool Shenqi::validProgress(const std::vector<int>& ranks, const std::vector<int>& levels) const {
    if (ranks.size() != logic::kShenqiCount || levels.size() != logic::kShenqiCount) {
        QEL_LOGE("artifact progress of %zu ranks and %zu levels refused", ranks.size(), levels.size());
        return false;
    }
    return true;
}

void Shenqi::applyProgress(const std::vector<int>& ranks, const std::vector<int>& levels) {
    // Built while the old bonus is still in the total and alive until the function returns, so it
    // spans both the removal and the addition.
    const logic::BloodAcrossRecompute keep(player_.curBlood, player_.totalProperty);
    clearShenqiPropertyValue();
    player_.shenqiStages = ranks;
    player_.shenqiStars = levels;
    refreshShenqiPropertyValue();
}

void Shenqi::reqShenqiUnlock(int gold, int gouyu, const std::vector<int>& ranks, const std::vector<int>& levels) {
    // The count check stands first, so lists of the wrong length are refused before any currency
    // is taken.
    if (!validProgress(ranks, levels) ||
        !logic::takeCosts(player_, {{logic::Currency::Gouyu, gouyu}, {logic::Currency::Gold, gold}}, "artifact unlock")) {
        return;
    }
    applyProgress(ranks, levels);
    req_shenqi_unlock message;
    message.gold_cost = gold;
    message.gouyu_cost = gouyu;
    message.artifact_ranks = ranks;
    message.artifact_levels = levels;
    logic::net_calls::send(message, false);
}

void Shenqi::reqShenqiUpgrade(int cost, obj_bag_item* material, int n, const std::vector<int>& ranks,
                              const std::vector<int>& levels, bool /*isCarried*/) {
    if (!validProgress(ranks, levels) || !logic::takeCosts(player_, {{logic::Currency::Gold, cost}}, "artifact upgrade")) {
        return;
    }
    applyProgress(ranks, levels);
    req_shenqi_upgrade message;
    message.gold_cost = cost;
    // The material is spent only after the gold was taken, so a refused price leaves it untouched.
    message.material = player_.getBag()->spendMaterial(material, n);
    message.artifact_ranks = ranks;
    message.artifact_levels = levels;
    // Read after applyProgress, so the request carries the total with the new bonus in it.
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
}

void Shenqi::saveShenqiSlot(const std::vector<int>& slots) {
    if (slots.size() != logic::kShenqiSlotCount) {
        QEL_LOGE("artifact formation of %zu entries refused", slots.size());
        return;
    }
    ConfigDataCenter* const tables = ConfigDataCenter::instance();
    // -1 stands for an empty entry and skips the lookup; another number must be a row of the
    // matching table.
    const bool formationKnown = slots[0] == -1 || ConfigDataCenter::rowAt(tables->tblShenqiShangzhen(), slots[0]) != nullptr;
    bool artifactsKnown = true;
    for (std::size_t s = 1; s < slots.size(); ++s) {
        artifactsKnown = artifactsKnown && (slots[s] == -1 || ConfigDataCenter::rowAt(tables->tblShenqi(), slots[s]) != nullptr);
    }
    // One artifact may not fill both places, but both may be empty: {0,2,2} is refused, while
    // {0,-1,-1} passes when formation row 0 exists.
    if (!formationKnown || !artifactsKnown || (slots[1] != -1 && slots[1] == slots[2])) {
        QEL_LOGE("artifact formation {%d,%d,%d} names unknown or repeated rows; refused", slots[0], slots[1], slots[2]);
        return;
    }
    {
        // Goes out of scope at the end of this block, before the request reads the total property.
        const logic::BloodAcrossRecompute keep(player_.curBlood, player_.totalProperty);
        clearShenqiPropertyValue();
        player_.shenqiSlots = slots;
        refreshShenqiPropertyValue();
    }
    req_shenqi_fiton message;
    message.artifact_slots = slots;
    message.total_property = player_.totalProperty;
    logic::net_calls::send(message, false);
}

namespace {
// Applies base_j + factor x step_j of the two "index,value" lists of a row, times sign.
void applyStepped(std::vector<float>& total, const rapidjson::Value* row, float factor, float sign) {
    const std::vector<std::string> bases =
        logic::splitText(config::readStr(row, cols::CarriedBonusColumns::xiedaiShuxingValue), "|");
    const std::vector<std::string> steps =
        logic::splitText(config::readStr(row, cols::CarriedBonusColumns::xiedaiShuxingAddValue), "|");
    // Bases and steps pair by position, and the property index is taken from the base. A base
    // without a step at its position uses step 0. With base "3,10", step "3,2", factor 4 and sign
    // 1, the targets of index 3 get 10 + 4 x 2 = 18; sign -1 takes the same 18 off.
    for (std::size_t j = 0; j < bases.size(); ++j) {
        int index = 0;
        float base = 0.0f;
        if (!logic::readIndexValuePair(bases[j], index, base)) {
            continue;
        }
        int stepIndex = 0;
        float step = 0.0f;
        if (j < steps.size()) {
            logic::readIndexValuePair(steps[j], stepIndex, step);
        }
        logic::addToProperty(total, logic::targetsOfPropertyIndex(index), sign * (base + factor * step));
    }
}
}  // namespace

void Shenqi::applyCarried(float sign) {
    const std::vector<int>& slots = player_.shenqiSlots;
    // All bonuses are worked into this copy, which is handed to the player once at the end.
    std::vector<float> total = player_.totalProperty;
    std::vector<int> ranks;
    for (std::size_t s = 1; s < slots.size() && s < 3; ++s) {
        const int artifact = slots[s];
        if (artifact == -1) {
            continue;
        }
        const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblShenqi(), artifact);
        if (row == nullptr) {
            QEL_LOGE("carried artifact %d has no table row", artifact);
            continue;
        }
        const int rank = logic::valueAt(player_.shenqiStages, artifact);
        const int level = logic::valueAt(player_.shenqiStars, artifact);
        ranks.push_back(rank);
        // Ten levels count as one rank, and the factor is 0 at rank 1, level 1. Rank 2, level 3
        // gives 2 x 10 + 3 - 11 = 12 steps on top of the base.
        applyStepped(total, row, static_cast<float>(rank * 10 + level - 11), sign);
    }
    const int formation = logic::valueAt(slots, 0, -1);
    // There are two ranks only when both places hold an artifact with a table row, so a formation
    // with a single artifact adds nothing.
    if (formation != -1 && ranks.size() == 2) {
        const rapidjson::Value* const row = ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblShenqiShangzhen(), formation);
        if (row == nullptr) {
            QEL_LOGE("artifact formation %d has no table row", formation);
        } else {
            const int sum = ranks[0] + ranks[1];
            // Ranks 2 and 3 give (5 + 1) / 2 - 1 = 2 steps; ranks 1 and 1 give 0, which leaves the
            // bare base value.
            const int step = (sum + 1) / 2 - 1;  // ceil(sum / 2) - 1 for ranks of 0 and above
            applyStepped(total, row, static_cast<float>(step), sign);
        }
    }
    player_.refreshVecTotalHeroProperty(total);
}

void Shenqi::clearShenqiPropertyValue() { applyCarried(-1.0f); }
void Shenqi::refreshShenqiPropertyValue() { applyCarried(1.0f); }

// Only stores the values; the carried bonus is not added to the total here. An empty slot list is
// accepted without a log line and means nothing is carried.
void Shenqi::fillLoginInfo(const ack_login_info& info) {
    initShenqiLevel(info.artifact_ranks.values(), info.artifact_levels.values());
    std::vector<int> slots = info.artifact_slots.values();
    if (!slots.empty() && slots.size() != 3) {
        QEL_LOGE("login answer: %zu artifact slots instead of 3; none carried", slots.size());
        slots.clear();
    }
    player_.shenqiSlots = slots;
}

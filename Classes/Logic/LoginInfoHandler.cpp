// The two handlers that fill and reset the model as a whole: the login answer, which carries the
// player's whole saved state, and the server's daily refresh of the play counters. Every list
// the server sends is checked before it is stored: the module setters keep their own length
// rules, bag entries whose item string is damaged or whose slot index is outside its list (or
// already taken) are skipped with a logged error, so a bad answer never leaves two items in one
// slot or an item where no slot exists.
#include <set>

#include "Engine/Log.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/MessageRegistry.h"
#include "Logic/Player.h"

namespace {

struct BagFill {
    const std::vector<obj_bag_keyValue>* entries;
    int bagType;
    void (Bag::*clear)();
    int slots;  // valid item indexes are 0 .. slots - 1; 0 means any index (offer lists)
    const char* name;
};

// Exchange offers carry their own numbering; still no more entries than a bag holds.
constexpr std::size_t kMaxOffers = logic::kBagSlots;

void fillBag(Bag& bag, const BagFill& fill) {
    (bag.*fill.clear)();
    std::set<int> taken;
    std::size_t stored = 0;
    for (const obj_bag_keyValue& entry : *fill.entries) {
        logic::BagItemPtr item = Bag::readBagItem(entry.value);
        if (!item) {
            continue;
        }
        if (fill.slots > 0 && (item->index < 0 || item->index >= fill.slots)) {
            QEL_LOGE("login answer: %s item at index %d is outside the list; skipped", fill.name, item->index);
            continue;
        }
        if (fill.slots == 0 && stored >= kMaxOffers) {
            QEL_LOGE("login answer: more than %zu %s entries; the rest skipped", kMaxOffers, fill.name);
            break;
        }
        if (!taken.insert(item->index).second) {
            QEL_LOGE("login answer: %s index %d appears twice; the second skipped", fill.name, item->index);
            continue;
        }
        bag.addBagItem(fill.bagType, std::move(item));
        ++stored;
    }
}

// Applies `apply` to the list only when its text is not empty.
template <class Apply>
void whenGiven(const net::wt::ints& list, Apply apply) {
    if (!list.empty()) {
        apply(list.values());
    }
}

}  // namespace

void hander_ack_login_info(const ack_login_info& received) {
    const ack_login_info* const m = &received;
    if (m->result != 0) {
        QEL_LOGW("game server refused the player data (result %d)", m->result);
        return;
    }
    Player* const player = EntityMgr::instance()->getPlayer();
    if (player == nullptr) {
        QEL_LOGE("login answer arrived before the player exists; ignored");
        return;
    }
    Player& p = *player;
    p.gold = m->gold;
    p.gouyu = m->gouyu;
    p.daibi = m->daibi;
    p.level = m->level == 0 ? 1 : m->level;
    p.exp = m->exp;
    p.attrResetCount = m->attr_reset_count;

    p.initVecHeroProperty(m->current_property.values());
    p.refreshVecTotalHeroProperty(m->total_property.values());
    p.initVecHeroXingzhouProperty(m->star_property.values());
    p.getRole()->initVecAttrPoints(m->attr_points.values());
    p.getLaohun()->initCurrLaohunValue(m->soul_stones.values());
    p.initCurrHeroBlood(m->blood);

    p.freePoints = m->free_points;
    p.nickname = m->nickname;
    p.nickChanged = m->nick_changed;
    p.rage = m->rage;
    p.headIcon = m->head_icon;

    std::vector<int> hints = p.hintFlags;
    if (hints.size() < static_cast<std::size_t>(logic::kTipCount)) {
        hints.resize(logic::kTipCount, 0);
    }
    hints[logic::kTipJyChapter] = m->upgrade_hint;
    p.hintFlags = hints;

    Bag& bag = *p.getBag();
    const BagFill fills[] = {
        {&m->common_bag, logic::kBagCommon, &Bag::removeCommonBag, logic::kBagSlots, "common bag"},
        {&m->star_bag, logic::kBagStar, &Bag::removeXingzhouBag, logic::kBagSlots, "star-item bag"},
        {&m->exchange_offers, logic::kBagExchange, &Bag::removeJiaoyisuo, 0, "exchange offer"},
        {&m->worn_equipment, logic::kBagWornEquip, &Bag::removeEquipSlot, 6, "worn equipment"},
        {&m->worn_star_items, logic::kBagWornStar, &Bag::removeXingzhouSlot, 5, "worn star item"},
    };
    for (const BagFill& fill : fills) {
        fillBag(bag, fill);
    }

    p.carriedDish = m->carried_dish;
    p.getSkill()->initVecSkillPool(m->skill_slots.values());
    p.getSkill()->initSkillLevel(m->skill_levels.values());
    p.getCook()->initCookLevel(m->dish_ranks.values(), m->dish_levels.values());
    p.getShenqi()->initShenqiLevel(m->artifact_ranks.values(), m->artifact_levels.values());
    std::vector<int> slots = m->artifact_slots.values();
    if (!slots.empty() && slots.size() != 3) {
        QEL_LOGE("login answer: %zu artifact slots instead of 3; none carried", slots.size());
        slots.clear();
    }
    p.shenqiSlots = slots;
    p.newSkills = m->new_skills.values();
    p.initVecTaozhuangProperty(m->set_bonus_property.values());

    Battle& battle = *p.getBattle();
    whenGiven(m->zy_counts, [&](const std::vector<int>& list) { battle.initGameCopyZYCount(list); });
    p.goodBoxInfo = m->good_boxes.values();
    p.commonBoxInfo = m->common_boxes.values();
    whenGiven(m->zy_levels, [&](const std::vector<int>& list) { battle.initGameCopyZYLevel(list); });
    whenGiven(m->jy_counts, [&](const std::vector<int>& list) { battle.initGameCopyJYCount(list); });
    whenGiven(m->jy_levels, [&](const std::vector<int>& list) { battle.initGameCopyJYLevel(list); });
    whenGiven(m->chapter_levels, [&](const std::vector<int>& list) { battle.initGameChapterLevel(list); });
    whenGiven(m->chapter_counts, [&](const std::vector<int>& list) { battle.initGameChapterCount(list); });
    if (m->chapter_saved_levels.empty()) {
        battle.setInChapterSaveLevelId(0, -1);
    } else {
        battle.initInChapterSaveLevelId(m->chapter_saved_levels.values());
    }
    battle.setGameCopyXZLevel(m->xz_level);
    battle.setGameCopyXZSweepCount(m->xz_sweep_count);
    battle.setGameCopyXZSweepTimer(m->xz_sweep_timer);
    battle.setWDSLTime(m->wdsl_time, m->wdsl_level);
    battle.setWDSLLevel(m->wdsl_level);
    battle.setWDSLCount(m->wdsl_count);
    battle.saveCurrGameChapter(m->current_chapter);
    p.getRank()->trialRewardTaken = m->wdsl_reward_taken != 0;
    p.restGuideFlag = m->rest_guide != 0;
    whenGiven(m->rest_list, [&](const std::vector<int>& list) { p.getRest()->randomEventRecord = list; });
    whenGiven(m->guide_status, [&](const std::vector<int>& list) { p.initGameGuideStatus(list); });
    whenGiven(m->guide_item_status, [&](const std::vector<int>& list) { p.initGameGuideItemStatus(list); });
    whenGiven(m->mission_status, [&](const std::vector<int>& list) { p.getMission()->initMissionItemStatus(list); });
    whenGiven(m->mission_values, [&](const std::vector<int>& list) { p.getMission()->initMissionItemValue(list); });
    whenGiven(m->story_status, [&](const std::vector<int>& list) { p.initNextStoryIDStatus(list); });
    whenGiven(m->locked_heads, [&](const std::vector<int>& list) { p.getRole()->initIsLockedHead(list); });
    whenGiven(m->clicked_heads, [&](const std::vector<int>& list) { p.getRole()->initUpClickHead(list); });
    whenGiven(m->achieve_levels, [&](const std::vector<int>& list) { p.getAchieve()->initAchieverLevel(list); });
    whenGiven(m->achieve_counts, [&](const std::vector<int>& list) { p.getAchieve()->initChengjiuCount(list); });
    whenGiven(m->achieve_claimed, [&](const std::vector<int>& list) { p.getAchieve()->initIsGetChengjiu(list); });
    p.getPet()->petOutputKind = m->pet_state;
    p.getPet()->petFood = m->pet_minutes;
    p.getPet()->petHappiness = m->pet_happiness;

    if (logic::screen_calls::isWindowOpen(WINDOW_HOME)) {
        logic::screen_calls::startGameFromHome();
    }
    logic::screen_calls::hideWaitingForm();
}

void hander_notify_refresh(const notify_refresh&) {
    Player* const player = EntityMgr::instance()->getPlayer();
    if (player == nullptr) {
        QEL_LOGE("daily refresh arrived before the player exists; ignored");
        return;
    }
    Battle& battle = *player->getBattle();
    battle.initGameCopyJYCount({});
    battle.initGameCopyZYCount({});
    battle.initGameChapterCount({});
    battle.setGameCopyXZSweepCount(0);
    battle.setWDSLCount(0);
    player->getRank()->trialRewardTaken = false;
}

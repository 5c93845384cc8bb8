// Elites and bosses in a real battle: the standalone game's hero, made sturdy and harmless so the
// fight lasts, against one of them after another, through the battle screen, the map, the object
// list and the projectiles. Every skill of the monster is cast and played to its end within three
// minutes, and the hero takes damage from it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BattleHarness.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/ObjectList.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"

TEST(MonsterBattle, EveryEliteAndBossCastsEachOfItsSkillsAgainstTheHero) {
    struct Case {
        const char* monster;
        std::set<int> skillStates;
    };
    const Case cases[] = {
        {"104", {8, 9}},      // elite, melee; its first skill in three parts
        {"105", {8, 9}},      // elite, ranged
        {"106", {8, 9, 10}},  // boss, melee
        {"107", {8, 9}},      // boss, ranged
    };
    for (const Case& c : cases) {
        StandaloneBattle game(QEL_SOURCE_DIR "/Data");
        BattleHarnessOptions options;
        options.frameCap = 60L * 60 * 3;
        BattleHarness harness(options);
        game.launch(harness, LevelChoice{1, 2, true});
        StandaloneBattle::LevelRewrite waves;
        waves.monsterIds = c.monster;
        waves.monsterSums = "1";
        waves.waveCount = 1;
        ASSERT_TRUE(StandaloneBattle::rewriteLevel(1, 2, waves));
        Player* const player = EntityMgr::instance()->getPlayer();
        ASSERT_NE(player, nullptr);
        player->totalProperty[0] = 100000.0f;
        player->curBlood = 100000.0f;
        player->totalProperty[1] = 1.0f;  // and harmless, so the monster lives to cast everything
        ASSERT_TRUE(game.enterBattle(harness)) << c.monster;

        // The skills the monster cast and came out of again (a skill that never ends is not counted).
        std::set<int> skills;
        int last = kMonsterStateNone;
        const auto inSkill = [](int state) { return state >= kMonsterSkill1 && state <= kMonsterSkill3; };
        for (long frame = 0; frame < options.frameCap; ++frame) {
            harness.stepFrame();
            ObjectList* const list = ObjectMgr::instance()->getObjectList();
            if (list != nullptr && list->monsterCount() == 1) {
                const int state = list->getMonsterList()[0]->getMonsterState();
                if (inSkill(last) && !inSkill(state)) skills.insert(last);
                last = state;
            }
            const BattleSnapshot& now = harness.watch().snapshot();
            if (now.levelEnded || now.heroDead || skills == c.skillStates) break;
        }
        EXPECT_EQ(skills, c.skillStates) << c.monster << ": " << harness.watch().describe();
        EXPECT_FALSE(harness.watch().snapshot().heroDead) << c.monster;
        EXPECT_LT(harness.watch().snapshot().heroBlood, 100000) << c.monster;
        game.leave();
    }
}

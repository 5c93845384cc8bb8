// The sample skeletons of the data set: every skeleton the tables name loads through the cache,
// and the animations and events the game asks for by name are in them.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Engine/FileUtils.h"
#include "Spine/SpineCache.h"
#include "Engine/support/ServiceTestSupport.h"

namespace {

class SpineDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpineCache::destroyInstance();
        ConfigDataCenter::destroyInstance();
        testsupport::useGameData();
    }
    void TearDown() override {
        SpineCache::destroyInstance();
        ConfigDataCenter::destroyInstance();
        engine::FileUtils::getInstance()->reset();
    }

    static const engine::skel::SkeletonData* load(const std::string& stem) {
        return SpineCache::instance()->AddData(stem + ".json", stem + ".atlas");
    }

    // The `TblAnimation` row of an id, or null.
    static const rapidjson::Value* animationRow(long id) {
        return ConfigDataCenter::findRow(ConfigDataCenter::instance()->animation(), static_cast<double>(id));
    }

    // True when the animation exists and raises one of the events.
    static bool raises(const engine::skel::SkeletonData& data, const std::string& animation,
                       std::initializer_list<const char*> events) {
        const engine::skel::Animation* const found = data.findAnimation(animation);
        if (found == nullptr) {
            return false;
        }
        return std::any_of(found->events.begin(), found->events.end(), [&](const engine::skel::Event& event) {
            return std::find(events.begin(), events.end(), event.name()) != events.end();
        });
    }

    // Checks that a "stem|animation" text names a skeleton that has the animation.
    static void expectStemAndAnimation(const std::string& text, const std::string& where) {
        const std::size_t bar = text.find('|');
        ASSERT_NE(bar, std::string::npos) << where << ": " << text;
        const engine::skel::SkeletonData* const data = load(text.substr(0, bar));
        ASSERT_NE(data, nullptr) << where << ": " << text;
        EXPECT_NE(data->findAnimation(text.substr(bar + 1)), nullptr) << where << ": " << text;
    }
};

// The pieces of a text cut at `separator`.
std::vector<std::string> piecesOf(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::stringstream in(text);
    for (std::string piece; std::getline(in, piece, separator);) {
        pieces.push_back(piece);
    }
    return pieces;
}

TEST_F(SpineDataTest, TransitionSkeletonHasItsAnimationsAndBlackEvent) {
    const engine::skel::SkeletonData* data = load("res/spine/loading");
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->findAnimation("loading"), nullptr);
    EXPECT_NE(data->findAnimation("loading2"), nullptr);
    ASSERT_NE(data->findEvent("black"), nullptr);
    const auto& events = data->findAnimation("loading")->events;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name(), "black");
}

TEST_F(SpineDataTest, EveryAnimationRowNamesALoadableSkeletonWithThatAnimation) {
    const rapidjson::Document& table = ConfigDataCenter::instance()->animation();
    ASSERT_TRUE(table.IsObject());
    for (const auto& row : table.GetObject()) {
        const std::string stem = row.value["AniFile"].GetString();
        const std::string name = row.value["AniName"].GetString();
        const engine::skel::SkeletonData* data = load(stem);
        ASSERT_NE(data, nullptr) << stem;
        if (static_cast<int>(row.value["AniArrCount"].GetDouble()) == 3) {
            for (const char* part : {"_1", "_2", "_3"}) EXPECT_NE(data->findAnimation(name + part), nullptr) << stem << " " << name << part;
        } else {
            // The hero and monsters play some rows as numbered variants ("attack1", "jitui1").
            EXPECT_TRUE(data->findAnimation(name) || data->findAnimation(name + "1")) << stem << " " << name;
        }
    }
}

TEST_F(SpineDataTest, PreloadListsAndSkillEffectsLoad) {
    const rapidjson::Document& preload = ConfigDataCenter::instance()->tblPreloadAni();
    for (const auto& row : preload.GetObject()) {
        for (const std::string& stem : piecesOf(row.value["SpineAniFile"].GetString(), '\n')) {
            EXPECT_NE(load(stem), nullptr) << stem;
        }
    }
    const rapidjson::Document& skills = ConfigDataCenter::instance()->skillItems();
    for (const auto& skill : skills.GetArray()) {
        // One file holds every name of the row; several files pair with the names one by one.
        const auto files = piecesOf(skill["EffectAniFile"].GetString(), '\n');
        const auto names = piecesOf(skill["EffectAniName"].GetString(), '\n');
        ASSERT_TRUE(files.size() == 1 || files.size() == names.size()) << skill["ID"].GetInt();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& file = files.size() == 1 ? files[0] : files[i];
            const engine::skel::SkeletonData* data = load(file);
            ASSERT_NE(data, nullptr) << file;
            EXPECT_NE(data->findAnimation(names[i]), nullptr) << file << " " << names[i];
        }
    }
}

TEST_F(SpineDataTest, SkillEffectsRaiseEveryEventTheirSkillsActOn) {
    // A skill acts on named events of its effect: the strikes hit on each of theirs, the dash
    // moves from "move" of its start and bursts on "chuxian" of its end, the guard strikes on
    // "attack" while it stands. Entry: the position in "EffectAniName" (and in "EffectAniFile"
    // when the row names several files).
    struct Case {
        int id;
        std::size_t entry;
        std::vector<const char*> events;
    };
    const Case cases[] = {
        {0, 0, {"attack"}},  {2, 0, {"attack1", "attack2"}}, {3, 0, {"attack"}},  {5, 0, {"attack"}},
        {6, 0, {"attack"}},  {8, 1, {"attack1", "attack2", "attack3"}},       {10, 0, {"attack"}},
        {1, 0, {"move"}},    {1, 2, {"chuxian"}},                            {9, 2, {"attack"}},
    };
    const rapidjson::Document& skills = ConfigDataCenter::instance()->skillItems();
    for (const Case& c : cases) {
        const rapidjson::Value& skill = skills[static_cast<rapidjson::SizeType>(c.id)];
        const auto files = piecesOf(skill["EffectAniFile"].GetString(), '\n');
        const auto names = piecesOf(skill["EffectAniName"].GetString(), '\n');
        ASSERT_LT(c.entry, names.size()) << c.id;
        const std::string& file = files.size() == 1 ? files[0] : files.at(c.entry);
        const engine::skel::SkeletonData* const data = load(file);
        ASSERT_NE(data, nullptr) << file;
        for (const char* event : c.events) {
            EXPECT_TRUE(raises(*data, names[c.entry], {event})) << "skill " << c.id << ": " << names[c.entry] << " " << event;
        }
    }
}

TEST_F(SpineDataTest, HeroHasTheDressedSlotsSkinsAndBattleEvents) {
    for (const char* stem : {"res/spine/hero", "res/spine/chuxinzhe"}) {
        const engine::skel::SkeletonData* data = load(stem);
        ASSERT_NE(data, nullptr);
        for (const char* slot : {"mianju", "B_mianju", "weapon"}) EXPECT_NE(data->findSlot(slot), nullptr) << slot;
        for (const char* skin : {"chushiwumianju", "lanyi", "heiyi", "hongyi", "jinyi"}) EXPECT_NE(data->findSkin(skin), nullptr);
        EXPECT_NE(data->findBone("bone"), nullptr);
        for (const char* animation : {"jump_chuchang", "attack1", "attack2", "attack3", "skill1", "aoyi", "walk", "dead"}) {
            EXPECT_NE(data->findAnimation(animation), nullptr) << animation;
        }
        EXPECT_NE(data->findEvent("changeeffect"), nullptr);
    }
}

TEST_F(SpineDataTest, HeroAnimationsRaiseTheHitSkillAndUltimateEvents) {
    // The hero plays its model's list by state from one skeleton: attacks as "attack" + 1-3, each
    // raising a hit event, knock-back as "jitui" + 1-3, skills and the ultimate raising "effect"
    // (the dash also "changeeffect"), the entrance jump, and the bone the hit effects stand on.
    const std::vector<int> list = qel::QelUtils::ReadIntList(
        config::readStr(&ConfigDataCenter::instance()->tblHero(), "AniList"));
    ASSERT_EQ(list.size(), 8u) << "one animation per hero state 0-7";
    const rapidjson::Value* const first = animationRow(list[0]);
    ASSERT_NE(first, nullptr);
    const std::string stem = config::readStr(first, "AniFile");
    const engine::skel::SkeletonData* const hero = load(stem);
    ASSERT_NE(hero, nullptr) << stem;
    for (std::size_t state = 0; state < list.size(); ++state) {
        const rapidjson::Value* const row = animationRow(list[state]);
        ASSERT_NE(row, nullptr) << "hero state " << state;
        EXPECT_EQ(config::readStr(row, "AniFile"), stem) << "hero state " << state << " plays another skeleton";
        const std::string name = config::readStr(row, "AniName");
        if (state == 2 || state == 4) {
            for (const char* digit : {"1", "2", "3"}) {
                EXPECT_NE(hero->findAnimation(name + digit), nullptr) << name << digit;
                if (state == 2) {
                    EXPECT_TRUE(raises(*hero, name + digit, {"attack", "attack2", "attack3"})) << name << digit;
                }
            }
        } else {
            EXPECT_NE(hero->findAnimation(name), nullptr) << "hero state " << state << ": " << name;
        }
    }
    EXPECT_NE(hero->findAnimation("jump_chuchang"), nullptr);
    EXPECT_NE(hero->findBone("bone"), nullptr);
    const rapidjson::Document& skills = ConfigDataCenter::instance()->skillItems();
    for (rapidjson::SizeType id = 0; id < skills.Size(); ++id) {
        const std::string name = config::readStr(&skills[id], "HeroAniName");
        EXPECT_TRUE(raises(*hero, name, {"effect"})) << "skill " << id << ": " << name;
        if (id == 1) {
            EXPECT_TRUE(raises(*hero, name, {"changeeffect"})) << "the dash changes its effect: " << name;
        }
    }
    const rapidjson::Document& ultimates = ConfigDataCenter::instance()->tblShenqiShangzhen();
    ASSERT_FALSE(ultimates.Empty());
    EXPECT_TRUE(raises(*hero, config::readStr(&ultimates[0], "HeroAniName"), {"effect"}));
    // Each ultimate's effect skeleton plays its opening part, then its loop; the opening part
    // ends the skill-card lock with "end".
    for (const rapidjson::Value& ultimate : ultimates.GetArray()) {
        const std::string file = config::readStr(&ultimate, "AoyiEffectFile");
        const std::vector<std::string> parts = piecesOf(config::readStr(&ultimate, "AoyiEffectAni"), '|');
        ASSERT_EQ(parts.size(), 2u) << file;
        expectStemAndAnimation(file + "|" + parts[1], "ultimate loop");
        const engine::skel::SkeletonData* const effect = load(file);
        if (effect != nullptr) {
            EXPECT_TRUE(raises(*effect, parts[0], {"end"})) << file << " " << parts[0];
        }
    }
}

TEST_F(SpineDataTest, MonsterSkeletonsRaiseTheEventsTheirStatesAndSkillsNeed) {
    // A monster plays every state from the skeleton of its animation entry 0. Its attack raises
    // "attack" (melee) or "effect_attack" (ranged, which fires the projectile from the bone of that
    // name; the projectile is the same skeleton playing "effect_attack"); knock-back and launch
    // play "jitui" + 1-3; a skill raises "attack", "mianyi" or "effect_attack" in one of its parts
    // ("_1", "_2", "_3" for a three-part skill); the death and hit effects stand on "bone".
    const rapidjson::Document& skins = ConfigDataCenter::instance()->tblMonsterSkin();
    for (const auto& member : skins.GetObject()) {
        const std::string where = std::string("skin ") + member.name.GetString();
        const rapidjson::Value& skin = member.value;
        const std::vector<int> list = qel::QelUtils::ReadIntList(config::readStr(&skin, "BaseAniList"));
        ASSERT_EQ(list.size(), 11u) << where;
        const rapidjson::Value* const first = animationRow(list[0]);
        ASSERT_NE(first, nullptr) << where;
        const std::string stem = config::readStr(first, "AniFile");
        const engine::skel::SkeletonData* const monster = load(stem);
        ASSERT_NE(monster, nullptr) << where << ": " << stem;
        EXPECT_NE(monster->findBone("bone"), nullptr) << where;
        const bool ranged = config::readInt(&skin, "AttackType") != 0;
        for (std::size_t state = 0; state < list.size(); ++state) {
            if (list[state] == -1) {
                EXPECT_GE(state, 8u) << where << ": state " << state << " has no animation";
                continue;
            }
            const rapidjson::Value* const row = animationRow(list[state]);
            ASSERT_NE(row, nullptr) << where << " state " << state;
            EXPECT_EQ(config::readStr(row, "AniFile"), stem) << where << " state " << state << " plays another skeleton";
            const std::string name = config::readStr(row, "AniName");
            if (state == 4) {
                for (const char* digit : {"1", "2", "3"}) {
                    EXPECT_NE(monster->findAnimation(name + digit), nullptr) << where << ": " << name << digit;
                }
            } else if (state >= 8) {
                const bool threeParts = config::readInt(row, "AniArrCount") == 3;
                bool strikes = false;
                for (const char* part : {"_1", "_2", "_3"}) {
                    strikes |= threeParts && raises(*monster, name + part, {"attack", "mianyi", "effect_attack"});
                }
                strikes |= !threeParts && raises(*monster, name, {"attack", "mianyi", "effect_attack"});
                EXPECT_TRUE(strikes) << where << ": skill " << state - 8 << " (" << name << ") applies no effect";
            } else if (state == 2) {
                EXPECT_TRUE(raises(*monster, name, {ranged ? "effect_attack" : "attack"}))
                    << where << ": " << name << " strikes nothing";
            } else {
                EXPECT_NE(monster->findAnimation(name), nullptr) << where << ": " << name;
            }
        }
        if (ranged) {
            EXPECT_NE(monster->findBone("effect_attack"), nullptr) << where;
            EXPECT_NE(monster->findAnimation("effect_attack"), nullptr) << where;
        }
        for (const std::string& hit : piecesOf(config::readStr(&skin, "EffectFile"), '\n')) {
            if (hit != "NA") {
                expectStemAndAnimation(hit, where + " EffectFile");
            }
        }
    }
    const rapidjson::Document& bossSkills = ConfigDataCenter::instance()->tblBossSkill();
    for (const auto& member : bossSkills.GetObject()) {
        for (const char* column : {"JiaobiaoAni", "hurtParticle"}) {
            const std::string text = config::readStr(&member.value, column);
            if (text != "NA") {
                expectStemAndAnimation(text, std::string("boss skill ") + member.name.GetString() + " " + column);
            }
        }
    }
}

TEST_F(SpineDataTest, BattleEffectsHaveTheAnimationsTheyArePlayedBy) {
    // Banners, death, level-up, heal and the hit effects on a monster by the hero's state.
    for (const char* effect : {"res/spine/qiangdilaixi|qiangdilaixi", "res/spine/edilaixi|edilaixi",
                               "res/spine/effect_death|effect_death", "res/spine/effect_death_guai|effect_death_guai",
                               "res/spine/level up|animation", "res/spine/effect_pengren|effect_pengren",
                               "res/spine/effect_shihunyaolian_|effect_shihunyaolian_shouji",
                               "res/spine/leiyou_shouji|animation", "res/spine/leizang_shouji|animation",
                               "res/spine/effect_attack1_shouji|animation"}) {
        expectStemAndAnimation(effect, "battle effect");
    }
}

}  // namespace

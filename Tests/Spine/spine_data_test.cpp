// The sample skeletons of the data set: every skeleton the tables name loads through the cache,
// and the animations and events the game asks for by name are in them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/QelUtils.h"
#include "Config/ConfigDataCenter.h"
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
};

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
        for (const std::string& stem : qel::QelUtils::SplitString(row.value["SpineAniFile"].GetString(), "\n")) {
            EXPECT_NE(load(stem), nullptr) << stem;
        }
    }
    const rapidjson::Document& skills = ConfigDataCenter::instance()->skillItems();
    for (const auto& skill : skills.GetArray()) {
        // One file holds every name of the row; several files pair with the names one by one.
        const auto files = qel::QelUtils::SplitString(skill["EffectAniFile"].GetString(), "\n");
        const auto names = qel::QelUtils::SplitString(skill["EffectAniName"].GetString(), "\n");
        ASSERT_TRUE(files.size() == 1 || files.size() == names.size()) << skill["ID"].GetInt();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& file = files.size() == 1 ? files[0] : files[i];
            const engine::skel::SkeletonData* data = load(file);
            ASSERT_NE(data, nullptr) << file;
            EXPECT_NE(data->findAnimation(names[i]), nullptr) << file << " " << names[i];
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

}  // namespace

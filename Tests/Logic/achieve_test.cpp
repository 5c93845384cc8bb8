// Achievement tiers: progress counts only while an achievement is counting, reaching a tier's
// threshold (the data set's "10|100|1000") makes it claimable once, a claim moves on to the next
// threshold, and a level above 3 ends it; claims and refreshes carry the vectors as brace lists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Logic/Achieve.h"
#include "ServiceFixture.h"

using AchieveTest = ServiceFixture;

TEST_F(AchieveTest, TierTable) {
    Player& p = player();
    Achieve& achieve = *p.getAchieve();
    int* const marks = watch("NOTIFY_CHANGETANHAO");
    constexpr int kId = 9;

    p.chengjiuLogic(kId, 9);
    EXPECT_EQ(achieve.getChengjiuCount(kId), 9);
    EXPECT_EQ(achieve.getIsGetChengjiu(kId), 0);
    EXPECT_EQ(*marks, 0);

    p.chengjiuLogic(kId, 1);  // first threshold: claimable, level 1, one mark
    EXPECT_EQ(achieve.getIsGetChengjiu(kId), 1);
    EXPECT_EQ(achieve.getAchieverLevel(kId), 1);
    EXPECT_EQ(*marks, 1);

    p.chengjiuLogic(kId, 500);  // claimable: further progress is ignored
    EXPECT_EQ(achieve.getChengjiuCount(kId), 10);
    EXPECT_EQ(*marks, 1);

    achieve.reqAchieveResult({}, 20, kId, 1, 2);  // claimed: level 2, counting toward 100
    EXPECT_EQ(achieve.getAchieverLevel(kId), 2);
    p.chengjiuLogic(kId, 89);
    EXPECT_EQ(achieve.getIsGetChengjiu(kId), 2);
    p.chengjiuLogic(kId, 1);
    EXPECT_EQ(achieve.getIsGetChengjiu(kId), 1);
    EXPECT_EQ(achieve.getAchieverLevel(kId), 2);  // the level rises only with a claim
    EXPECT_EQ(*marks, 2);

    achieve.initAchieverLevel(std::vector<int>(kId + 1, 4));  // past the last tier
    achieve.setIsGetChengjiu(kId, 2);
    p.chengjiuLogic(kId, 5000);
    EXPECT_EQ(achieve.getChengjiuCount(kId), 100);
    EXPECT_EQ(*marks, 2);
}

TEST_F(AchieveTest, VectorsGrowWithZerosAndReadZeroPastTheEnd) {
    Achieve& achieve = *player().getAchieve();
    EXPECT_EQ(achieve.getChengjiuCount(40), 0);
    achieve.setChengjiuCount(5, 3);
    EXPECT_EQ(achieve.counts(), (std::vector<int>{0, 0, 0, 0, 0, 3}));
    achieve.setChengjiuCount(-1, 3);  // a bad id changes nothing
    EXPECT_EQ(achieve.counts().size(), 6u);
}

TEST_F(AchieveTest, PropertyProgressRaisesToTheValue) {
    Player& p = player();
    p.getAchieve()->initChengjiuCount(std::vector<int>(14, 0));
    p.getAchieve()->setChengjiuCount(13, 100);
    p.getAchieve()->initIsGetChengjiu(std::vector<int>(14, 2));
    p.getAchieve()->initAchieverLevel(std::vector<int>(14, 3));
    std::vector<float> total(36, 0.0f);
    total[1] = 120.0f;  // attack: achievement 13
    p.refreshVecTotalHeroProperty(total);
    EXPECT_EQ(p.getAchieve()->getChengjiuCount(13), 120);
}

TEST_F(AchieveTest, ClaimSendsRewardsGouyuAndVectors) {
    Player& p = player();
    p.gouyu = 10;
    Achieve& achieve = *p.getAchieve();
    achieve.initAchieverLevel({1, 1});
    achieve.initChengjiuCount({10, 4});
    achieve.initIsGetChengjiu({1, 0});
    achieve.reqAchieveResult({{3, "3|1|17|1|0|0|||"}}, 20, 0, 1, 2);
    const auto& claim = last<req_achieve_result>();
    ASSERT_EQ(claim.common_changes.size(), 1u);
    EXPECT_EQ(claim.common_changes[0].key, 3);
    EXPECT_EQ(claim.gouyu_gain, 20);
    EXPECT_EQ(claim.achieve_levels, "{2,1}");
    EXPECT_EQ(claim.achieve_claimed, "{2,0}");
    EXPECT_EQ(p.gouyu, 10);  // the reward gouyu comes with the answer

    achieve.reqAchieveRefurbish();
    const auto& refresh = last<req_achieve_refurbish>();
    EXPECT_EQ(refresh.achieve_counts, "{10,4}");
}

// A tier whose threshold the table lacks (an empty or a short "infocount") is never reached: the
// progress still counts, but the achievement does not become claimable.
TEST_F(AchieveTest, ATierWithoutAThresholdIsNeverClaimable) {
    const std::string root = ::testing::TempDir() + "qel_achieve_table_" + std::to_string(::getpid());
    std::filesystem::create_directories(root + "/Config");
    {
        std::ofstream table(root + "/Config/TblChengjiuTable.json");
        table << R"([{"id": 0, "infocount": ""}, {"id": 1, "infocount": "10"}])";
    }
    // The file layer looks at its root first: this table from the temporary root, the rest from
    // the data set.
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->setResourceRoot(root);
    files->setSearchPaths({QEL_SOURCE_DIR "/Data", QEL_SOURCE_DIR "/Data/res", QEL_SOURCE_DIR "/Data/Config"});
    ConfigDataCenter::destroyInstance();

    Player& p = player();
    Achieve& achieve = *p.getAchieve();
    int* const marks = watch("NOTIFY_CHANGETANHAO");
    p.chengjiuLogic(0, 5);
    EXPECT_EQ(achieve.getChengjiuCount(0), 5);
    EXPECT_EQ(achieve.getIsGetChengjiu(0), 0);

    p.chengjiuLogic(1, 10);  // the one threshold: claimable
    EXPECT_EQ(achieve.getIsGetChengjiu(1), 1);
    achieve.reqAchieveResult({}, 0, 1, 1, 2);  // claimed: tier 2 has no threshold
    p.chengjiuLogic(1, 500);
    EXPECT_EQ(achieve.getChengjiuCount(1), 510);
    EXPECT_EQ(achieve.getIsGetChengjiu(1), 2);
    EXPECT_EQ(*marks, 1);

    std::filesystem::remove_all(root);
}

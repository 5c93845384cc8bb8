// The two buffs: the ice body's eleven heals from its start to its tenth second and its physical
// reduction until the eleventh tick; the demon body's elemental reduction and super armour for
// 10.0 s; both end with their end animation and leave, and both take everything back when they
// are removed early.
#include <gtest/gtest.h>

#include "GUI/Play/Skill/SkillBinghunti.h"
#include "GUI/Play/Skill/SkillXieshenti.h"
#include "SkillFixture.h"

namespace {

// Row 4: "EffectRate" {20,30}, "AddValuePer" {1,2}, "ElementalRate" 0.8; row 7: {25}, {1}.
// End animations of both: 0.5 s.
class SkillBuffsTest : public SkillFixture {
protected:
    static void expectReduction(const RecordingHeroPort::Reduction& r, const play::DamageFloats& vector, bool on,
                                bool armour, const char* what) {
        for (int type = 0; type < play::kDamageTypeCount; ++type) {
            EXPECT_FLOAT_EQ(r.vector[type], vector[type]) << what << ", type " << type;
        }
        EXPECT_EQ(r.on, on) << what;
        EXPECT_EQ(r.armour, armour) << what;
    }
};

TEST_F(SkillBuffsTest, IceBodyHealsElevenTimesAndReducesUntilTheEleventhTick) {
    struct Case {
        const char* name;
        bool paid;
        float reduction;  // E[0] x R / 100
        float heal;       // int(int((5000 x 30 / 100 + 0.8 x 60) / 10) x R)
    };
    const Case cases[] = {{"unpaid", false, 0.2f, 154.0f}, {"paid", true, 0.3f, 231.0f}};
    for (const Case& c : cases) {
        port.heals.clear();
        port.reductions.clear();
        player().getBattle()->skillEmpowered = c.paid;
        auto* const skill = dynamic_cast<SkillBinghunti*>(place(kSkillBinghunti));
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->getParent(), heroNode);
        ASSERT_EQ(port.heals.size(), 1u) << c.name << ": the first heal at once";
        ASSERT_EQ(port.reductions.size(), 1u);
        expectReduction(port.reductions[0], {c.reduction, 0, 0, 0, 0}, true, false, c.name);
        stepSeconds(9.95f);
        EXPECT_EQ(port.heals.size(), 10u) << c.name;
        EXPECT_EQ(port.reductions.size(), 1u) << c.name << ": still reduced";
        stepSeconds(0.1f);
        ASSERT_EQ(port.heals.size(), 11u) << c.name;
        for (const auto& heal : port.heals) {
            EXPECT_FLOAT_EQ(heal.first, c.heal) << c.name;
            EXPECT_EQ(heal.second, 1);
        }
        ASSERT_EQ(port.reductions.size(), 2u);
        expectReduction(port.reductions[1], {0, 0, 0, 0, 0}, false, false, c.name);
        stepSeconds(0.5f);  // the end animation's first completion, then the fade
        stepSeconds(0.25f);
        EXPECT_EQ(skill->getParent(), nullptr) << c.name;
        EXPECT_EQ(port.heals.size(), 11u) << c.name;
    }
}

TEST_F(SkillBuffsTest, DemonBodyReducesAndArmoursForTenSeconds) {
    auto* const skill = dynamic_cast<SkillXieshenti*>(place(kSkillXieshenti));
    ASSERT_NE(skill, nullptr);
    ASSERT_EQ(port.reductions.size(), 1u);
    expectReduction(port.reductions[0], {0, 0.25f, 0.25f, 0.25f, 0.25f}, true, true, "start");
    stepSeconds(9.95f);
    EXPECT_EQ(port.reductions.size(), 1u);
    stepSeconds(0.1f);
    ASSERT_EQ(port.reductions.size(), 2u);
    expectReduction(port.reductions[1], {0, 0, 0, 0, 0}, false, true, "at 10 s");
    stepSeconds(0.4f);
    EXPECT_EQ(skill->getParent(), heroNode);  // the end animation plays
    stepSeconds(0.35f);
    EXPECT_EQ(skill->getParent(), nullptr);
    EXPECT_EQ(port.reductions.size(), 2u);
}

TEST_F(SkillBuffsTest, RemovedEarlyTheyTakeTheirEffectsBack) {
    struct Case {
        const char* name;
        EGameSkillID id;
        bool armour;
    };
    const Case cases[] = {{"ice body", kSkillBinghunti, false}, {"demon body", kSkillXieshenti, true}};
    for (const Case& c : cases) {
        port.heals.clear();
        port.reductions.clear();
        place(c.id);
        stepSeconds(3.0f);
        const std::size_t heals = port.heals.size();
        list->removeAllSkills();  // the hero stopped, or another buff began
        ASSERT_EQ(port.reductions.size(), 2u) << c.name;
        expectReduction(port.reductions[1], {0, 0, 0, 0, 0}, false, c.armour, c.name);
        stepSeconds(10.0f);
        EXPECT_EQ(port.heals.size(), heals) << c.name;
        EXPECT_EQ(port.reductions.size(), 2u) << c.name;
        EXPECT_EQ(heroNode->getChildrenCount(), 0u) << c.name;
    }
}

}  // namespace

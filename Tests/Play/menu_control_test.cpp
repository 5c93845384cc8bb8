// The battle HUD: its rules as tables (the card deal on a pinned lrand48 stream, the rage a card
// pays, rage growth, when a card may be tapped, auto-battle's decision, charging), then the real
// HUD over "menu.csb" on a bare scene: cards dealt from the equipped skills, a release with its
// lock and turn-over, the stun, the ultimate behind its portrait, the dish and its uses,
// auto-battle only while the battle runs, the layouts of the four hosting scenes and the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GUI/GuiFixture.h"
#include "Engine/UIImageView.h"
#include "Engine/UILoadingBar.h"
#include "Engine/UIText.h"
#include "GUI/FormKit.h"
#include "GUI/GameText.h"
#include "GUI/Play/HudRules.h"
#include "GUI/Play/MenuControl.h"
#include "Config/TableColumns.h"
#include "Logic/Achieve.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/HeroProperties.h"
#include "Logic/LogicPorts.h"
#include "Logic/Mail.h"
#include "Logic/Player.h"
#include "Net/Messages.h"

namespace {

// The product of this and a candidate count, divided by 2^31, falls just short of the count, so it
// selects the last candidate for lists of the lengths used here.
constexpr long kLrandTop = 2147483647L;  // the largest lrand48 value: the last candidate

// --- Rules -------------------------------------------------------------------------------------

struct DealCase {
    // Printed when the case fails, so the wording has to identify the row by itself.
    const char* what;
    // One entry per equip position, with -1 for a position that holds no skill.
    std::vector<int> equipped;
    std::vector<long> draws;  // lrand48 values, queued in order
    // The skill expected in each of the three card slots, with -1 for a slot that gets no card.
    std::vector<int> dealt;
};

// The expected values fit a pick of draw * count / 2^31, rounded down, and not a remainder. With
// five candidates 1L << 30 gives 2.5, so index 2; with three it gives 1.5, so index 1. A remainder
// by 5 would give index 4 instead. Fewer than three candidates do not simply repeat: one fills all
// three slots, while two leave the last slot empty.
TEST(HudRules, CardsAreDealtFromTheEquippedSkillsOnTheLrandStream) {
    const std::vector<DealCase> cases = {
        {"none equipped: every slot empty", {-1, -1, -1, -1, -1}, {}, {-1, -1, -1}},
        {"one equipped: all three cards hold it", {-1, 4, -1, -1, -1}, {0, kLrandTop, 1L << 30}, {4, 4, 4}},
        {"two equipped: two cards, the third empty", {2, -1, 6, -1, -1}, {kLrandTop, 0}, {6, 2, -1}},
        {"five equipped: each draw picks its fifth", {0, 1, 2, 3, 9}, {0, 1L << 30, kLrandTop}, {0, 2, 9}},
        {"the same skill may land twice", {3, 5, 7, -1, -1}, {1L << 30, 1L << 30, 0}, {5, 5, 3}},
    };
    for (const DealCase& c : cases) {
        // A case may leave queued draws unused, so the stream is reset before the next case queues
        // its own.
        engine::sys::reset();
        for (const long draw : c.draws) {
            // Successive calls append to the queue, so the draws come out in the order of the row.
            engine::sys::queueLrand48({draw});
        }
        // Two stages are checked together: the candidates are the equipped list without its -1
        // entries, in the same order, and the deal then draws from them for 3 slots.
        EXPECT_EQ(play::dealCards(play::cardCandidates(c.equipped), 3), c.dealt) << c.what;
    }
}

// The payment works on the whole part of the rage: 55.5 counts as 55, and 55 - 20 leaves 35, not
// 35.5. When the cost is not covered, the rage comes back untouched, fraction included.
TEST(HudRules, ACardPaysItsCostOnlyWhenTheWholeRageCoversIt) {
    struct Case {
        float rage;
        int cost;
        float after;
        // True exactly when the cost was covered; a release still happens when it is false.
        bool empowered;
    };
    const std::vector<Case> cases = {
        {19.f, 20, 19.f, false},   // below: fires unpaid, rage kept
        {19.9f, 20, 19.9f, false}, // the fraction does not count
        {20.f, 20, 0.f, true},     // equal: paid, rage 0
        {20.7f, 20, 0.f, true},    // the fraction is dropped when paying
        {55.5f, 20, 35.f, true},   // above
        {3.f, 0, 3.f, true},       // no cost: always paid
        {3.f, -5, 3.f, true},      // a negative cost counts as 0: it never raises the rage
        {3.7f, -5, 3.f, true},
    };
    for (const Case& c : cases) {
        const play::RagePayment paid = play::payCardCost(c.rage, c.cost);
        // Both numbers are streamed because several rows share the same cost and differ just in
        // the fraction of the rage.
        EXPECT_FLOAT_EQ(paid.rage, c.after) << c.rage << " for " << c.cost;
        EXPECT_EQ(paid.empowered, c.empowered) << c.rage << " for " << c.cost;
    }
}

// Unlike the card payment, this keeps plain subtraction with a floor: 15.5 - 20 would be -4.5 and
// becomes 0. A negative amount is treated as nothing to spend.
TEST(HudRules, SpendingRageNeverRaisesItNorTakesItBelow0) {
    EXPECT_FLOAT_EQ(play::rageAfterSpending(30.f, 20.f), 10.f);
    EXPECT_FLOAT_EQ(play::rageAfterSpending(15.5f, 20.f), 0.f);
    EXPECT_FLOAT_EQ(play::rageAfterSpending(30.f, -10.f), 30.f);  // the ultimate's negative "NeedNuqiValue"
}

// The arguments are the current rage, the gain, the bonus in percent and the maximum. The gain is
// scaled first and the sum clamped after: 10 + 2 * 1.5 = 13, while 28 + 5 = 33 is cut to 30. With
// a maximum of 0 the clamp leaves 0 whatever is gained.
TEST(HudRules, RageGrowsByItsBonusAndStopsAtTheMaximum) {
    EXPECT_FLOAT_EQ(play::grownRage(30.f, 5.f, 0.f, 30.f), 30.f);   // +5 on a full bar
    EXPECT_FLOAT_EQ(play::grownRage(10.f, 2.f, 50.f, 30.f), 13.f);  // property 19 = 50: +2 is worth 3
    EXPECT_FLOAT_EQ(play::grownRage(28.f, 5.f, 0.f, 30.f), 30.f);
    EXPECT_FLOAT_EQ(play::grownRage(0.f, 1.f, 0.f, 0.f), 0.f);      // no maximum yet
}

// The rows turn off one condition at a time from a usable card, so a failing index points at the
// condition that broke. Skill 7 is excused from the stun alone; the lock after a release still
// holds it.
TEST(HudRules, ACardIsUsableWhenChargedUnlockedEnabledAndNotStunned) {
    struct Case {
        // In the order of the rows: the skill, the charge in percent, whether the release lock is
        // open, whether cards are enabled, and whether the hero is stunned.
        play::CardState card;
        bool usable;
    };
    const std::vector<Case> cases = {
        {{2, 100.f, true, true, false}, true},
        {{2, 99.9f, true, true, false}, false},   // still charging
        {{2, 100.f, false, true, false}, false},  // the lock after a release
        {{2, 100.f, true, false, false}, false},  // the dash or the ultimate runs
        {{2, 100.f, true, true, true}, false},    // stunned
        {{7, 100.f, true, true, true}, true},     // skill 7 works while stunned
        {{7, 100.f, false, true, true}, false},
        {{-1, 100.f, true, true, false}, false},  // an empty slot
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The index is the label here, so a row inserted in the middle shifts the numbers reported
        // for those after it.
        EXPECT_EQ(play::isCardUsable(cases[i].card), cases[i].usable) << "case " << i;
    }
}

// The decision has a fixed order: eating is tried first and needs blood strictly below half, a
// dish, a full charge and a use left. Failing any of these, it falls through to the cards, which
// need contact with a monster and go from the lowest slot up.
TEST(HudRules, AutoBattleEatsBelowHalfBloodElseReleasesTheFirstChargedCard) {
    // Builds a view from the values that vary between rows; the maximum blood and the slot skills
    // stay fixed, so half blood is 500 in every row.
    const auto view = [](float blood, bool dish, float cook, int uses, bool unlimited, bool touching,
                         std::vector<float> progress) {
        play::AutoBattleView v;
        v.blood = blood;
        v.maxBlood = 1000.f;
        v.dishCarried = dish;
        v.cookProgress = cook;
        v.cookUsesLeft = uses;
        v.cookUnlimited = unlimited;
        v.touchingMonster = touching;
        // The middle slot is empty on purpose: with progress {50, 100, 100} slot 1 is full but
        // holds no skill, so slot 2 must be chosen.
        v.slotSkills = {3, -1, 5};
        v.slotProgress = std::move(progress);
        return v;
    };
    using A = play::AutoBattleAction;
    struct Case {
        const char* what;
        play::AutoBattleView view;
        // A default-made action stands for doing nothing; eating carries -1 as its slot because no
        // card is involved.
        A action;
    };
    const std::vector<Case> cases = {
        {"below half with a charged dish: eat", view(499.f, true, 100.f, 1, false, true, {100, 100, 100}), {A::Eat, -1}},
        {"exactly half: a skill instead", view(500.f, true, 100.f, 1, false, true, {100, 100, 100}), {A::Release, 0}},
        {"no dish: a skill", view(100.f, false, 100.f, 1, false, true, {100, 100, 100}), {A::Release, 0}},
        {"dish charging: a skill", view(100.f, true, 99.f, 1, false, true, {100, 100, 100}), {A::Release, 0}},
        {"no use left: a skill", view(100.f, true, 100.f, 0, false, true, {100, 100, 100}), {A::Release, 0}},
        {"no limit counts as a use left", view(100.f, true, 100.f, -1, true, true, {100, 100, 100}), {A::Eat, -1}},
        {"low blood eats even out of contact", view(100.f, true, 100.f, 2, false, false, {100, 100, 100}), {A::Eat, -1}},
        {"no contact: nothing", view(900.f, true, 100.f, 1, false, false, {100, 100, 100}), {}},
        {"the empty slot is passed over", view(900.f, false, 0.f, 0, false, true, {50, 100, 100}), {A::Release, 2}},
        {"nothing charged: nothing", view(900.f, false, 0.f, 0, false, true, {50, 100, 99}), {}},
    };
    for (const Case& c : cases) {
        const A got = play::autoBattleDecision(c.view);
        // The action is compared as a whole, kind and slot together, and the message prints both
        // parts since EXPECT_TRUE would show neither.
        EXPECT_TRUE(got == c.action) << c.what << ": kind " << got.kind << " slot " << got.slot;
    }
}

// Levels count from 1, so level 2 reads index 1. A level below 1 or beyond the list is pulled to
// the nearest end, and the last argument is returned just for an empty list.
TEST(HudRules, ChargingAndLevelEntriesHandleZeroAndEdges) {
    // Progress is in percent: 1 s of a 10 s cooldown adds 10. From 95 the same second would reach
    // 105 and is capped at 100.
    EXPECT_FLOAT_EQ(play::chargedProgress(0.f, 1.f, 10.f), 10.f);
    EXPECT_FLOAT_EQ(play::chargedProgress(95.f, 1.f, 10.f), 100.f);
    EXPECT_FLOAT_EQ(play::chargedProgress(0.f, 0.f, 0.f), 100.f);   // a cooldown of 0 charges at once
    // A negative cooldown is handled like 0, which also keeps the division from taking charge
    // away.
    EXPECT_FLOAT_EQ(play::chargedProgress(0.f, 1.f, -3.f), 100.f);
    const std::vector<float> cooldowns = {12.f, 11.f, 10.f};
    EXPECT_FLOAT_EQ(play::levelEntry(cooldowns, 0, -1.f), 12.f);    // level 0 reads the first entry
    EXPECT_FLOAT_EQ(play::levelEntry(cooldowns, 2, -1.f), 11.f);
    EXPECT_FLOAT_EQ(play::levelEntry(cooldowns, 9, -1.f), 10.f);    // past the end: the last
    EXPECT_FLOAT_EQ(play::levelEntry(std::vector<float>{}, 1, -1.f), -1.f);
    // The text form splits at line breaks and follows the same level rule as the number lists; an
    // empty text yields an empty line.
    EXPECT_EQ(play::levelLine("a.png\nb.png", 2), "b.png");
    EXPECT_EQ(play::levelLine("only.png", 4), "only.png");
    EXPECT_EQ(play::levelLine("", 1), "");
    // Positions count from 1, as the player reads them: level 5 is the second of {4, 5, 6}.
    EXPECT_EQ(MenuControl::levelPositionInPart({4, 5, 6}, 5), 2);
    EXPECT_EQ(MenuControl::levelPositionInPart({4, 5, 6}, 9), 4);  // absent: list length + 1
    EXPECT_EQ(MenuControl::goldPlusText(120, 0), "+120");          // no bonus: the gold alone
}

// --- The HUD on a bare scene -------------------------------------------------------------------

// The HUD with a hero the test sets.
class TestMenu : public MenuControl {
public:
    // Creation has two steps, and init can fail. A failed HUD is deleted on the spot because no
    // pool or parent holds it yet; a good one is handed to the autorelease pool, so callers must
    // not delete it.
    static TestMenu* make() {
        TestMenu* const menu = new TestMenu();
        if (!menu->init()) {
            delete menu;
            return nullptr;
        }
        menu->autorelease();
        return menu;
    }
    // Starts as a hero who may play skills, in state 0. Tests change it between frames to make the
    // hero busy or stunned.
    HudHeroView hero{true, true, 0};

protected:
    // The HUD gets a fresh copy on each call, so a change to the field takes effect the next time
    // the HUD asks, without a real hero on the scene.
    HudHeroView heroView() const override { return hero; }
};

// Prepares a player with full blood, no rage, one equipped skill and no dish, replaces the
// network, and records what the HUD posts and sends. Tests adjust the player, the battle and the
// queued draws first and call makeMenu afterwards, because the HUD reads them while it is created.
class MenuControlTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Nothing goes out; just the packet name is kept, in sending order, so tests can check
        // which requests were made but not their contents.
        logic::netPort().send = [this](INetPacket& message, bool) { sent.push_back(message.PacketName()); };
        logic::netPort().isConnected = [] { return true; };
        player_ = EntityMgr::instance()->createPlayer();
        Player& p = player();
        // The list must have its full size before single properties are written by index.
        p.totalProperty.assign(logic::kHeroPropertyCount, 0.f);
        p.totalProperty[logic::kPropMaxBlood] = 1000.f;
        p.curBlood = 1000.f;
        p.level = 5;
        p.rage = 0.f;
        // With one skill equipped, all three cards hold skill 2 whatever the stream gives, so
        // tests that keep this default need no queued draws.
        p.equippedSkills = {2, -1, -1, -1, -1};
        // Indexed by skill id, so the ids 0 to 10 have a level.
        p.skillLevels.assign(11, 1);
        p.shenqiSlots = {-1, -1, -1};
        p.carriedDish = -1;
        // Indexed by dish id: with {1, 3, 1}, dish 1 has rank 3.
        p.cookGrades = {1, 1, 1};
        p.autoBattleAllowed = true;
        // Chapter 0 hides the pause button and forbids auto-battle, so the default is the first
        // chapter without those exceptions.
        battle().saveCurrGameChapter(1);
        battle().dishesUsable = 2;
        // These three observers stand where the battle would listen: each release, ultimate or
        // meal leaves its id in a list, in the order posted.
        observers.observe(NOTIFY_SKILLLOGIC, [this](const int& id) { skills.push_back(id); });
        observers.observe(NOTIFY_AOYILOGIC, [this](const int& row) { ultimates.push_back(row); });
        observers.observe(NOTIFY_HUIFULOGIC, [this](const int& dish) { dishes.push_back(dish); });
    }

    // Takes things down roughly in reverse. The observers stop first because their callbacks write
    // into this fixture; the scene and the pooled nodes go before the player whose data the HUD
    // reads; the ports are reset after that, as the send callback also captures this fixture.
    void TearDown() override {
        observers.stopObserving();
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::current().drain();
        EntityMgr::destroyInstance();
        logic::resetPorts();
        GuiTest::TearDown();
    }

    // Returns null when creation failed, which is why callers assert on it first. The HUD is put
    // on the scene at once so that it receives frames and touches.
    TestMenu* makeMenu() {
        TestMenu* const menu = TestMenu::make();
        if (menu != nullptr) {
            scene()->addChild(menu, 100);
        }
        return menu;
    }
    // Searches from the HUD's own root, so nodes of dialogs or of another HUD on the scene are not
    // found.
    engine::Node* node(MenuControl* menu, const std::string& name) const {
        return engine::ui::seekNodeByName(menu->getRootNode(), name);
    }
    // A missing node reads as not shown, so a false result means hidden or absent.
    bool shown(MenuControl* menu, const std::string& name) const {
        engine::Node* const n = node(menu, name);
        return n != nullptr && n->isVisible();
    }
    // Null gives an empty name, so a failed cast shows up as a wrong image in the test instead of
    // a crash.
    static std::string imageOf(engine::ui::ImageView* image) { return image != nullptr ? image->getTextureFile() : ""; }

    Player& player() { return *player_; }
    Battle& battle() { return *player_->getBattle(); }

    // Creation may itself send the mail request, so tests that check later requests clear this
    // list first.
    std::vector<std::string> sent;
    std::vector<int> skills;
    std::vector<int> ultimates;
    std::vector<int> dishes;
    // Declared after the lists its callbacks fill, so it is destroyed before them.
    NotificationObservers observers;

private:
    // Borrowed from EntityMgr, which creates it in SetUp and takes it away in TearDown; player()
    // must not be used outside that span.
    Player* player_ = nullptr;
};

TEST_F(MenuControlTest, CreationDealsTheCardsAndSetsUpBarsAndFood) {
    player().equippedSkills = {3, -1, 8, -1, -1};
    player().rage = 15.f;
    player().curBlood = 250.f;
    // Two candidates take two draws: the top value picks the last, skill 8, for slot 0, and 0
    // picks the first, skill 3, for slot 1.
    engine::sys::queueLrand48({kLrandTop, 0});
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);

    EXPECT_EQ(menu->getCandidateSkills(), (std::vector<int>{3, 8}));
    EXPECT_EQ(menu->getSlotSkill(0), 8);
    EXPECT_EQ(menu->getSlotSkill(1), 3);
    EXPECT_EQ(menu->getSlotSkill(2), -1);
    EXPECT_TRUE(shown(menu, "Image_1"));
    EXPECT_TRUE(shown(menu, "Image_2"));
    EXPECT_FALSE(shown(menu, "Image_3"));  // the empty slot
    EXPECT_FLOAT_EQ(menu->getSlotCooldown(0), 12.f);  // "SkillCDTime" at level 1
    // An empty slot has no skill to read a cooldown from, so it carries a fixed one.
    EXPECT_FLOAT_EQ(menu->getSlotCooldown(2), MenuControl::kEmptySlotCooldown);
    EXPECT_EQ(imageOf(menu->getCardImage(0)), "res/skill/skill_8.png");
    // The rage maximum is the base rage alone without a formation; the bars follow the player.
    EXPECT_FLOAT_EQ(menu->getTotalNuqi(), 20.f);
    auto* const rageBar = dynamic_cast<engine::ui::LoadingBar*>(node(menu, "LoadingBar_angry"));
    auto* const bloodBar = dynamic_cast<engine::ui::LoadingBar*>(node(menu, "LoadingBar_xue"));
    ASSERT_NE(rageBar, nullptr);
    ASSERT_NE(bloodBar, nullptr);
    // 15 of 20 rage.
    EXPECT_FLOAT_EQ(rageBar->getPercent(), 75.f);
    // 250 of 1000 blood.
    EXPECT_FLOAT_EQ(bloodBar->getPercent(), 25.f);
    // No dish carried: the food card is hidden.
    EXPECT_FALSE(shown(menu, "Image_4"));
    EXPECT_FALSE(shown(menu, "Button_aoyi"));
}

// One tap sets off two things that both take 1.0 s: the lock on all cards and the turn-over of the
// used slot. The test looks right after the tap, half-way, and just past the end.
TEST_F(MenuControlTest, AReleasePaysTheCostLocksEveryCardAndTurnsANewCardOver) {
    player().equippedSkills = {2, 5, -1, -1, -1};
    player().rage = 20.f;  // exactly the cost at level 1
    // The first two draws deal skill 2 to slot 0 and skill 5 to slot 1; the third is held back for
    // the card that replaces the used one.
    engine::sys::queueLrand48({0, kLrandTop, kLrandTop});
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    // Touch is switched on by the HUD's update, so at least one frame must pass before a card can
    // be tapped.
    step(1);
    ASSERT_TRUE(menu->getCardImage(0)->isTouchEnabled());
    ASSERT_TRUE(tapNode(menu->getCardImage(0)));

    EXPECT_EQ(skills, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(player().rage, 0.f);
    EXPECT_TRUE(battle().skillEmpowered);
    // The slot reads as empty until its new card arrives, so nothing can be released from it
    // meanwhile.
    EXPECT_EQ(menu->getSlotSkill(0), -1);  // turning over
    EXPECT_FALSE(menu->isReleaseLockOpen());
    EXPECT_FALSE(menu->getCardImage(0)->isTouchEnabled());
    // The other card is charged, but the lock holds it for 1.0 s.
    step(30);
    EXPECT_FALSE(menu->getCardImage(1)->isTouchEnabled());
    // Whether the touch lands does not matter; the check fails just when it lands and a second
    // skill has been posted.
    EXPECT_FALSE(tapNode(menu->getCardImage(1)) && skills.size() > 1);
    // 30 + 31 = 61 frames, one more than 1.0 s at 60 frames per second, to stay clear of rounding
    // at the boundary.
    step(31);
    EXPECT_TRUE(menu->isReleaseLockOpen());
    EXPECT_TRUE(menu->getCardImage(1)->isTouchEnabled());
    // The new card came after 1.0 s (the third draw, the last candidate) and charges from 0.
    EXPECT_EQ(menu->getSlotSkill(0), 5);
    // The card arrived a moment ago, so it may have gained a frame's worth of charge but no more.
    EXPECT_LT(menu->getSlotProgress(0), 5.f);
    EXPECT_FALSE(menu->getCardImage(0)->isTouchEnabled());

    // A release without the rage for it fires unpaid.
    player().rage = 19.9f;
    ASSERT_TRUE(tapNode(menu->getCardImage(1)));
    EXPECT_EQ(skills, (std::vector<int>{2, 5}));
    EXPECT_FLOAT_EQ(player().rage, 19.9f);
    // The flag is written by each release: it was true after the paid one above and must not
    // linger.
    EXPECT_FALSE(battle().skillEmpowered);
}

// The card is charged and unlocked here, so the hero's state alone has to stop the release.
TEST_F(MenuControlTest, TapsNeedAHeroThatMayPlayASkill) {
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    step(1);
    menu->hero.canPlaySkill = false;
    // The result of the tap is ignored on purpose; what counts is that no skill is posted.
    tapNode(menu->getCardImage(0));
    menu->hero = {false, false, 0};
    tapNode(menu->getCardImage(0));
    EXPECT_TRUE(skills.empty());
    // A refused tap must not consume the card either, so slot 0 is still skill 2 and not turning
    // over.
    EXPECT_EQ(menu->getSlotSkill(0), 2);
}

TEST_F(MenuControlTest, WhileStunnedOnlyTheCardOfSkillSevenIsUsable) {
    player().equippedSkills = {7, 4, -1, -1, -1};
    // Puts skill 7 in slot 0 and skill 4 in slot 1, which gives one card of each kind to compare.
    engine::sys::queueLrand48({0, kLrandTop});
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    // Set before the frame, because the update is what turns the state into touch and images.
    menu->hero.state = play::kHeroStateStunned;
    step(1);
    EXPECT_TRUE(menu->getCardImage(0)->isTouchEnabled());
    EXPECT_FALSE(menu->getCardImage(1)->isTouchEnabled());
    EXPECT_EQ(imageOf(menu->getCardImage(1)), "res/skill/skill_4_dis.png");
    // The answer is given per slot: the same stunned hero counts as stunned for slot 1 but not for
    // the slot of skill 7.
    EXPECT_FALSE(menu->isHeroXuanhun(0));
    EXPECT_TRUE(menu->isHeroXuanhun(1));
    menu->hero.state = 0;
    step(1);
    EXPECT_TRUE(menu->getCardImage(1)->isTouchEnabled());
    // The end of the stun must bring back the normal image as well as the touch.
    EXPECT_EQ(imageOf(menu->getCardImage(1)), "res/skill/skill_4.png");
}

TEST_F(MenuControlTest, StoppedCardsDoNotChargeAndASkillLevelOfZeroReadsTheFirstEntry) {
    // Written before the HUD is created, as the cooldown is looked up by this level when the card
    // is dealt.
    player().skillLevels[2] = 0;
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    step(1);
    EXPECT_FLOAT_EQ(menu->getSlotCooldown(0), 12.f);
    // Called directly to get a card that charges from 0; the cards dealt at creation start full.
    menu->releaseSkill(0);
    // Long enough for the 1.0 s turn-over, after which the new card is again skill 2, the sole
    // candidate.
    step(61);
    ASSERT_EQ(menu->getSlotSkill(0), 2);
    const float charging = menu->getSlotProgress(0);
    notify::post(NOTIFY_STOPUPDATE);
    EXPECT_TRUE(menu->isStopped());
    step(120);
    // Had it kept charging, 120 frames would have added about 2 s of 12 s, some 17 percent.
    EXPECT_FLOAT_EQ(menu->getSlotProgress(0), charging);
    notify::post(NOTIFY_STARTUPDATE);
    stepSeconds(12.f);  // its whole cooldown
    // The charge held before the stop plus a whole cooldown passes 100, so this also relies on the
    // cap.
    EXPECT_FLOAT_EQ(menu->getSlotProgress(0), 100.f);
    EXPECT_TRUE(menu->getCardImage(0)->isTouchEnabled());
}

// Two separate flags are followed: whether the cards are enabled and whether the ultimate is
// available. The click clears both, and each has to be given back by its own call.
TEST_F(MenuControlTest, TheUltimateSpendsItsRageBehindThePortraitAndPostsAtItsEnd) {
    player().shenqiSlots = {0, -1, -1};  // AddNuqiValue 10, NeedNuqiValue 100
    player().rage = 0.f;
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    // The base of 20 plus the 10 added by the equipped row.
    EXPECT_FLOAT_EQ(menu->getTotalNuqi(), 30.f);
    EXPECT_TRUE(menu->isAoyiAvailable());
    notify::post(NOTIFY_REFRESHTOTALNUQIVALUE);
    // Rage never passes the maximum, so with 30 the ultimate's 100 is out of reach.
    menu->addAngryValue(500.f);
    EXPECT_FLOAT_EQ(player().rage, 30.f);
    EXPECT_FALSE(shown(menu, "Button_aoyi"));

    // Written straight to the player, past the maximum of 30 that addAngryValue keeps, so that the
    // button can be reached at all.
    player().rage = 100.f;
    menu->refreshAngryValue();
    EXPECT_TRUE(shown(menu, "Button_aoyi"));
    menu->onAoyiButtonClicked();
    EXPECT_FALSE(menu->isSkillsEnabled());
    EXPECT_FALSE(menu->isAoyiAvailable());
    EXPECT_FALSE(shown(menu, "Button_aoyi"));
    EXPECT_TRUE(engine::ui::seekNodeByName(menu->getRootNode(), "Panel_aoyizhezhao")->isVisible());
    // The 100 is taken at the click, before the portrait ends.
    EXPECT_FLOAT_EQ(player().rage, 0.f);
    // The ultimate's own post waits for the end of the portrait; nothing may have been posted yet.
    EXPECT_TRUE(ultimates.empty());
    stepSeconds(1.6f);  // the portrait plays 1.5 s
    EXPECT_EQ(ultimates, (std::vector<int>{0}));
    EXPECT_FALSE(engine::ui::seekNodeByName(menu->getRootNode(), "Panel_aoyizhezhao")->isVisible());
    // Cards stay off until the ultimate's effect gives them back ("end"), the ultimate until the
    // hero clears that effect.
    step(1);
    EXPECT_FALSE(menu->getCardImage(0)->isTouchEnabled());
    menu->setSkillsEnabled(true);
    step(1);
    EXPECT_TRUE(menu->getCardImage(0)->isTouchEnabled());
    EXPECT_FALSE(menu->isAoyiAvailable());
    menu->setAoyiAvailable(true);
    player().rage = 100.f;
    // The button needs both the flag and enough rage, and its visibility is worked out again on
    // this call.
    menu->refreshAngryValue();
    EXPECT_TRUE(shown(menu, "Button_aoyi"));
}

TEST_F(MenuControlTest, TheDishCountsItsUsesAndStopsForGoodWhenNoneIsLeft) {
    player().carriedDish = 1;
    player().cookGrades = {1, 3, 1};
    // A single use, so the first meal is also the last.
    battle().dishesUsable = 1;
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(shown(menu, "Image_4"));
    EXPECT_EQ(imageOf(menu->getCookImage()), "res/cook/cook_1_3.png");  // its rank's line
    ASSERT_NE(menu->getCookCountText(), nullptr);
    // Uses left, then uses in total.
    EXPECT_EQ(menu->getCookCountText()->getString(), "1/1");
    // Works without waiting, since the dish starts out fully charged.
    ASSERT_TRUE(tapNode(menu->getCookImage()));
    EXPECT_EQ(dishes, (std::vector<int>{1}));
    EXPECT_EQ(menu->getCookCountText()->getString(), "0/1");
    EXPECT_FALSE(menu->isCookRunning());
    // The heal's end gives the charge back only while uses are left.
    menu->setCookStatus(true);
    EXPECT_FALSE(menu->isCookRunning());
    stepSeconds(30.f);
    // With no use left charging stays off, so 30 s add nothing and the dish cannot become tappable
    // again.
    EXPECT_FLOAT_EQ(menu->getCookProgress(), 0.f);
    EXPECT_FALSE(menu->getCookImage()->isTouchEnabled());
}

// 0 means no use at all and -1 means no limit. Neither shows a count, but the first blocks eating
// while the second lets it go on after each recharge.
TEST_F(MenuControlTest, DishUseCountsOfZeroAndNoLimit) {
    player().carriedDish = 0;
    battle().dishesUsable = 0;
    {
        TestMenu* const menu = makeMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->isCookRunning());
        EXPECT_EQ(menu->getCookCountText(), nullptr);
        menu->onCookLogic();
        EXPECT_TRUE(dishes.empty());
        // The first HUD is taken off before the second is made, so that just one is left on the
        // scene to run and answer.
        menu->removeFromParent();
    }
    battle().dishesUsable = -1;
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getCookCountText(), nullptr);  // no limit: no count
    menu->onCookLogic();
    // Stands in for the end of the heal, which starts the next charge; without it the second meal
    // below would not be ready.
    menu->setCookStatus(true);
    EXPECT_TRUE(menu->isCookRunning());
    stepSeconds(30.5f);  // rank 1 of dish 0 charges in 30 s
    menu->onCookLogic();
    EXPECT_EQ(dishes, (std::vector<int>{0, 0}));
}

// The conditions are added one by one: switched on, in contact, battle running, hero free. A
// release is expected just when all of them hold.
TEST_F(MenuControlTest, AutoBattleActsOnItsTickOnlyWhileTheBattleRuns) {
    player().equippedSkills = {2, 5, -1, -1, -1};
    engine::sys::queueLrand48({0, kLrandTop});
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    engine::Node* const autoSwitch = node(menu, "Image_autoattack");
    ASSERT_NE(autoSwitch, nullptr);
    EXPECT_EQ(imageOf(dynamic_cast<engine::ui::ImageView*>(autoSwitch)), MenuControl::kAutoAttackOff);
    ASSERT_TRUE(tapNode(autoSwitch));
    EXPECT_TRUE(menu->isAutoAttackOn());
    EXPECT_EQ(imageOf(dynamic_cast<engine::ui::ImageView*>(autoSwitch)), MenuControl::kAutoAttackOnImage);

    // Out of contact nothing is released; in contact the first charged card goes at the tick.
    step(2);
    // Both cards are charged and the switch is on, so the missing contact is what holds them back.
    EXPECT_TRUE(skills.empty());
    battle().heroTouchesMonster = true;
    // Under a pause (pause screen, story, guide, portrait) auto-battle waits.
    notify::post(NOTIFY_STOPUPDATE);
    stepSeconds(3.f);
    EXPECT_TRUE(skills.empty());
    notify::post(NOTIFY_STARTUPDATE);
    stepSeconds(1.5f);
    // Slot 0 goes first because it is the lowest charged slot.
    EXPECT_EQ(skills, (std::vector<int>{2}));
    // The next tick takes the second card, lock or not.
    stepSeconds(1.5f);
    // Slot 0 is refilled but still charging, so the choice moves on to slot 1.
    EXPECT_EQ(skills, (std::vector<int>{2, 5}));
    // A busy hero is waited for.
    menu->hero.canPlaySkill = false;
    // A 1.5 s wait was enough for a tick above, so 20 s hold many, and none may release anything.
    stepSeconds(20.f);
    EXPECT_EQ(skills.size(), 2u);
}

TEST_F(MenuControlTest, AutoBattleNotPermittedShowsItsTooltipWhileHeld) {
    player().autoBattleAllowed = false;
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    engine::Node* const autoSwitch = node(menu, "Image_autoattack");
    // A forbidden switch has its own image, distinct from plain off.
    EXPECT_EQ(imageOf(dynamic_cast<engine::ui::ImageView*>(autoSwitch)), MenuControl::kAutoAttackLocked);
    engine::EventDispatcher* const touches = engine::Director::getInstance()->getEventDispatcher();
    // The touch is sent by hand because a tap presses and lifts in one go, and the tooltip has to
    // be seen in between.
    const engine::Vec2 centre = autoSwitch->convertToWorldSpace(
        engine::Vec2(autoSwitch->getContentSize().width / 2.f, autoSwitch->getContentSize().height / 2.f));
    touches->touchBegan(1, centre);
    EXPECT_NE(open(WINDOW_SMALL_TIP), nullptr);
    touches->touchEnded(1, centre);
    // The tooltip is looked for some frames after the finger lifts, not at the very moment.
    step(40);
    EXPECT_EQ(open(WINDOW_SMALL_TIP), nullptr);
    EXPECT_FALSE(menu->isAutoAttackOn());
    // Chapter 0 forbids it too.
    player().autoBattleAllowed = true;
    battle().saveCurrGameChapter(0);
    // Both the player's permission and the chapter are needed; here the permission is back and the
    // chapter alone refuses.
    EXPECT_FALSE(menu->isAutoAttackPermitted());
}

struct LayoutCase {
    const char* scene;
    // The layout method under test, called on the freshly made HUD.
    void (MenuControl::*apply)();
    int chapter;
    bool chestChosen;
    // Node names with the visibility expected after the layout; nodes left out of a row are not
    // checked.
    std::vector<std::pair<std::string, bool>> shown;
};

TEST_F(MenuControlTest, EachHostingSceneShowsItsPartsOfTheLayout) {
    // At the rest stop the chest decides the buttons: before the choice Button_back is shown
    // alone, after it Button_go and Button_huicheng take its place.
    const std::vector<LayoutCase> cases = {
        {"battle", &MenuControl::setPlayFormStatus, 1, false,
         {{"Panel_select", false}, {"Panel_jineng", true}, {"Button_pause", true}, {"Panel_menu", false},
          {"Button_aoyi", false}, {"Button_go", false}, {"Button_back", false}, {"Button_huicheng", false},
          {"Text_level", true}, {"Panel_left", true}, {"Panel_zhezhao", true}}},
        {"battle in chapter 0", &MenuControl::setPlayFormStatus, 0, false, {{"Button_pause", false}}},
        {"town", &MenuControl::setSelectFormStatus, 1, false,
         {{"Panel_select", true}, {"Panel_jineng", false}, {"Button_pause", false}, {"Panel_menu", true},
          {"Button_go", true}, {"Button_back", false}, {"Button_huicheng", false}, {"Text_level", false},
          {"Panel_left", false}}},
        {"rest stop before the chest", &MenuControl::setRestFormStatus, 1, false,
         {{"Panel_select", true}, {"Panel_jineng", false}, {"Panel_menu", true}, {"Button_go", false},
          {"Button_back", true}, {"Button_huicheng", false}, {"Panel_zhezhao", false}}},
        {"rest stop after the chest", &MenuControl::setRestFormStatus, 1, true,
         {{"Button_go", true}, {"Button_back", false}, {"Button_huicheng", true}}},
        {"lobby", &MenuControl::setWushenjieFormStatus, 1, false,
         {{"Panel_select", true}, {"Panel_jineng", false}, {"Panel_menu", true}, {"Button_go", false},
          {"Button_back", false}, {"Button_huicheng", false}, {"Panel_zhezhao", false}, {"Panel_left", false}}},
    };
    for (const LayoutCase& c : cases) {
        // Set before the HUD is made and the layout applied, as the layouts depend on the chapter
        // and the chest.
        battle().saveCurrGameChapter(c.chapter);
        battle().chestChosen = c.chestChosen;
        TestMenu* const menu = makeMenu();
        ASSERT_NE(menu, nullptr) << c.scene;
        (menu->*c.apply)();
        for (const auto& [name, visible] : c.shown) {
            EXPECT_EQ(shown(menu, name), visible) << c.scene << ": " << name;
        }
        // Each row gets a new HUD, so no visibility set by one layout can carry over into the
        // next.
        menu->removeFromParent();
    }
}

// The mask needs chapter 0, rest level 0 and an unfinished guide item together; finishing the item
// lifts it. The two notifications set it directly, without regard to those conditions.
TEST_F(MenuControlTest, TheRestStopMaskCoversTheFirstRestOfTheTutorial) {
    battle().saveCurrGameChapter(0);
    player().restLevelId = 0;
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    menu->setRestFormStatus();
    EXPECT_TRUE(shown(menu, "Panel_zhezhao"));
    player().setGameGuideItemStatus(MenuControl::kRestGuideItem, true);
    // The layout has to be applied again, since it is what evaluates the guide item.
    menu->setRestFormStatus();
    EXPECT_FALSE(shown(menu, "Panel_zhezhao"));
    notify::post(NOTIFY_SHOWZHEZHAOLAYOUT);
    EXPECT_TRUE(shown(menu, "Panel_zhezhao"));
    notify::post(NOTIFY_HIDEZHEZHAOLAYOUT);
    EXPECT_FALSE(shown(menu, "Panel_zhezhao"));
}

TEST_F(MenuControlTest, TheMenuUnfoldsAndFoldsOnlyAfterTheLastMoveStarted) {
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    menu->setSelectFormStatus();
    engine::Node* const openButton = node(menu, "Button_open");
    engine::Node* const setting = node(menu, "Button_setting");
    ASSERT_NE(openButton, nullptr);
    ASSERT_NE(setting, nullptr);
    // Folded entries are transparent, not just out of the way.
    EXPECT_EQ(setting->getOpacity(), 0);
    ASSERT_TRUE(tapNode(openButton));
    // Not ready from the tap until the entries have arrived; a close in that time is ignored.
    EXPECT_FALSE(menu->isMenuReady());
    EXPECT_FALSE(openButton->isVisible());
    EXPECT_TRUE(shown(menu, "Button_close"));
    // A second tap during the unfold does nothing: the close button waits for the fade.
    menu->MenuClose(MenuControl::kMenuCloseSeconds);
    EXPECT_TRUE(shown(menu, "Button_close"));
    stepSeconds(2.5f);
    EXPECT_TRUE(menu->isMenuReady());
    EXPECT_EQ(setting->getOpacity(), 255);
    // The spacing of the unfolded entries is the button's height plus 10, and the setting button
    // lies one such step below the open button.
    const float h = openButton->getContentSize().height + 10.f;
    EXPECT_NEAR(setting->getPositionY(), openButton->getPositionY() - h, 0.01f);
    ASSERT_TRUE(tapNode(node(menu, "Button_close")));
    EXPECT_TRUE(openButton->isVisible());
    stepSeconds(1.f);
    EXPECT_TRUE(menu->isMenuReady());
    EXPECT_FALSE(shown(menu, "Image_menu_bg"));
    // Folding returns the entry to exactly where the open button is, so the next unfold starts
    // from the same place.
    EXPECT_EQ(setting->getPosition(), openButton->getPosition());
}

TEST_F(MenuControlTest, GoldReachingTheGoldAchievementThresholdMakesItClaimable) {
    Achieve* const achieve = player().getAchieve();
    // The threshold is taken from the table, the first of the values separated by "|" in row 4, so
    // the test follows a change in the data.
    const std::string first =
        formkit::splitList(config::readStr(ConfigDataCenter::rowAt(ConfigDataCenter::instance()->tblChengjiu(), 4),
                                           cols::TblChengjiuTable::infocount),
                           "|")
            .front();
    // One short of the threshold, to show that reaching it, not nearing it, is what counts.
    player().gold = std::stoi(first) - 1;
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    menu->refreshTanhao();
    EXPECT_NE(achieve->getIsGetChengjiu(4), 1);
    player().gold += 1;  // exactly the threshold
    menu->refreshTanhao();
    EXPECT_EQ(achieve->getIsGetChengjiu(4), 1);
    // Just the first threshold is met, so the level stops at 1.
    EXPECT_EQ(achieve->getAchieverLevel(4), 1);
    EXPECT_TRUE(menu->hasMark());
    EXPECT_TRUE(node(menu, "Button_chengjiu")->getChildByName("Image_gantanhao")->isVisible());
}

TEST_F(MenuControlTest, ALevelUpListsTheSkillsItUnlocks) {
    player().level = 3;
    // Skill 0 is already listed; it must stay, with the newly unlocked ones added behind it.
    player().newSkills = {0};
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    // Drops what creation sent, so the list below holds the requests of the refresh alone.
    sent.clear();
    menu->refreshSkillStatus();
    EXPECT_EQ(player().newSkills, (std::vector<int>{0, 2, 3}));  // "UnlockLevel" starting at 3
    EXPECT_EQ(sent, (std::vector<std::string>{"req_skill_newunlock"}));
    player().level = 4;  // nothing starts at 4: nothing is sent
    sent.clear();
    menu->refreshSkillStatus();
    EXPECT_TRUE(sent.empty());
    menu->setRestFormStatus();
    menu->refreshHeroLevel();
    EXPECT_TRUE(shown(menu, "Image_gantanhao_jineng"));
    EXPECT_EQ(formkit::textOf(node(menu, "Text_Level")), "4");
}

// The box lists already include the chest just won, so the count first shown is one less: 3 common
// boxes read "X2" and 1 good box reads "X0". The full count appears when the animation reaches its
// marker.
TEST_F(MenuControlTest, TheChestAndGoldOfAClearedLevel) {
    player().commonBoxInfo = {"a", "b", "c"};
    player().goodBoxInfo = {"a"};
    player().gold = 500;
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    struct Case {
        int type;
        int gold;
        int bonus;
        std::string sum;
        std::string plus;
        std::string image;
    };
    const std::vector<Case> cases = {
        {EBAOXIANG_COMMON, 120, 0, "X2", "+120", "res/select/zhujiemian_diaoluo_baoxiang_2.png"},
        {EBAOXIANG_GOOD, 130, 13, "X0", "+130(Gold bonus+13)", "res/select/zhujiemian_diaoluo_baoxiang_1.png"},
    };
    for (const Case& c : cases) {
        menu->showBaoxiangAndGoldAni(c.type, c.gold, c.bonus);
        EXPECT_EQ(formkit::textOf(node(menu, "Text_sum")), c.sum);
        // The bonus is named beside the gold and not added to it: 130 with 13 stays "+130".
        EXPECT_EQ(formkit::textOf(node(menu, "Text_gold_plus")), c.plus);
        // The total is still the old one while the animation runs.
        EXPECT_EQ(formkit::textOf(node(menu, "Text_gold")), "500");
        auto* const icon = dynamic_cast<engine::ui::ImageView*>(
            node(menu, "Image_baoxiang")->getChildByName("Image_icon"));
        EXPECT_EQ(imageOf(icon), c.image);
    }
    // The timeline's "changecount" shows the chest just won and the gold the answer brought.
    player().gold = 630;
    stepSeconds(1.2f);
    // The good chest was shown last, so its list of one entry is what is counted now.
    EXPECT_EQ(formkit::textOf(node(menu, "Text_sum")), "X1");
    EXPECT_EQ(formkit::textOf(node(menu, "Text_gold")), "630");
}

TEST_F(MenuControlTest, LeavingTheRestStopWaitsForRoomInTheBag) {
    player().restLevelId = 4;
    Bag* const bag = player().getBag();
    // Fills every slot, since one free slot would be room enough.
    for (int index = 0; index < logic::kBagSlots; ++index) {
        logic::BagItemPtr item = bag->createBagItem(1, 1, 1, 0, 0);
        item->index = index;
        bag->addBagItem(logic::kBagCommon, std::move(item));
    }
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    menu->setRestFormStatus();
    PostRecorder walks({NOTIFY_PLAYWALKACTION});
    // A full bag: only the message.
    ASSERT_TRUE(tapNode(node(menu, "Button_back")));
    ASSERT_NE(open(WINDOW_DIALOG), nullptr);
    EXPECT_EQ(formkit::textOf(engine::ui::seekNodeByName(open(WINDOW_DIALOG), "Text_content")), getMessageStringID("Dialog41"));
    EXPECT_TRUE(walks.posts.empty());
    // The refusal must leave the rest stop as it was, so the player can make room and try again.
    EXPECT_EQ(player().restLevelId, 4);
    open(WINDOW_DIALOG)->removeFromParent();
    bag->removeCommonBag();
    ASSERT_TRUE(tapNode(node(menu, "Button_back")));
    EXPECT_EQ(walks.posts.size(), 1u);
    EXPECT_EQ(player().restLevelId, -1);
    // The button goes dead once the walk starts, so a second tap cannot start another.
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(node(menu, "Button_back"))->isTouchEnabled());
}

TEST_F(MenuControlTest, ContinuingTheChapterAsksWithThePartAndThePosition) {
    // Indexed by chapter: nothing saved for chapter 0, level 5 saved for chapter 1, the current
    // one.
    battle().initInChapterSaveLevelId({-1, 5});
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    menu->setSelectFormStatus();
    ASSERT_TRUE(tapNode(node(menu, "Button_go")));
    Form* const box = open(WINDOW_DIALOG);
    ASSERT_NE(box, nullptr);
    // The text is looked up inside Image_bg_level first, unlike the plain message of the full bag,
    // which is read straight from the dialog.
    EXPECT_EQ(formkit::textOf(engine::ui::seekNodeByName(engine::ui::seekNodeByName(box, "Image_bg_level"), "Text_content")),
              "Continue Bamboo Village - Bamboo Village 2 at level 2/3?");
    PostRecorder sets({NOTIFY_PLAYWALKACTION, NOTIFY_PLAYJUMPACTION});
    player().gameModel = 2;  // the last battle was a dungeon's
    // The answer is given through the callback, without tapping the dialog's button.
    menu->onContinueGameCallBack(MBCLICK_YES, nullptr);
    EXPECT_EQ(player().nextLevelId, 5);
    EXPECT_EQ(player().gameModel, 0) << "the run goes on in the main chapters";
    EXPECT_EQ(sets.posts.size(), 2u);
    // No: the saved level is dropped.
    menu->onContinueGameCallBack(MBCLICK_NO, nullptr);
    // Back to -1, the value for nothing saved, so there is no run left to continue.
    EXPECT_EQ(battle().getInChapterSaveLevelId(1), -1);
}

TEST_F(MenuControlTest, GivingUpAtTheRestStopReportsItAndGoesToTown) {
    player().restLevelId = 4;
    // The scene id has to be the rest stop beforehand, so the change at the end can be told from
    // the starting state.
    enterScene(SCENE_REST);
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    sent.clear();
    menu->onGiveupBtnCallBack(MBCLICK_NO, nullptr);
    EXPECT_TRUE(sent.empty());
    menu->onGiveupBtnCallBack(MBCLICK_YES, nullptr);
    EXPECT_EQ(sent, (std::vector<std::string>{"req_battle_giveup"}));
    // The report goes out at once, but the scene changes after a delay.
    EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_REST);
    stepSeconds(0.9f);
    EXPECT_EQ(SceneManager::instance()->getCurrentSceneId(), SCENE_SELECT);
}

TEST_F(MenuControlTest, TheMailListIsAskedForOnceAndANewMailMarksTheMenu) {
    Mail* const mail = player().getMail();
    // Set beforehand so the test can see the HUD's own request clear it.
    mail->openWhenLoaded = true;
    TestMenu* const menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(sent, (std::vector<std::string>{"req_mail_list"}));
    EXPECT_FALSE(mail->openWhenLoaded);  // its arrival opens no screen
    menu->removeFromParent();
    // Marks the list as present, which is what keeps the second HUD from asking again.
    mail->listLoaded = true;
    sent.clear();
    TestMenu* const again = makeMenu();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(sent.empty());

    again->setSelectFormStatus();
    // Several parents have a child called Image_gantanhao, so the mark is taken from the mail
    // button itself.
    engine::Node* const mailMark = node(again, "Button_mail")->getChildByName("Image_gantanhao");
    obj_mail_data read;
    read.id = 1;
    // Status 1 is a mail already read and sets no mark; 0 is a new one and does.
    read.status = 1;
    mail->addMail(1, read);
    // The marks are worked out on this notification, so it is posted after each change to the mail
    // list.
    notify::post(NOTIFY_CHANGETANHAO);
    EXPECT_FALSE(mailMark->isVisible());
    obj_mail_data fresh;
    fresh.id = 2;
    fresh.status = 0;
    mail->addMail(2, fresh);
    notify::post(NOTIFY_CHANGETANHAO);
    EXPECT_TRUE(mailMark->isVisible());
    EXPECT_TRUE(again->hasMark());
    // The menu's own mark shows while the menu is folded.
    EXPECT_TRUE(node(again, "Panel_menu")->getChildByName("Image_gantanhao")->isVisible());
}

}  // namespace

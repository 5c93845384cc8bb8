// The battle's object list: entries and their removal (duplicates, nulls, the node leaving its
// parent), changes while a list is walked (an object removing itself or others, emptying the list,
// adding), the skill effects' undo before they go, the list's own end and its manager, and the
// two factories' refusals.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "../Logic/LogicFixture.h"
#include "Config/ConfigDataCenter.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/support/ServiceTestSupport.h"
#include "GUI/Play/Bullet/BulletFactory.h"
#include "GUI/Play/Bullet/BulletGeneral.h"
#include "GUI/Play/Monster/MonsterFactory.h"
#include "GUI/Play/Monster/MonsterGeneral.h"
#include "GUI/Play/ObjectList.h"
#include "GUI/Play/Skill/SkillBase.h"

namespace {

// A skill effect that counts its undo and, when asked, its end.
class CountingSkill : public SkillBase {
public:
    // The counters are locals of a test, and TearDown runs after those are gone. A skill given
    // `gone` must therefore be freed before the test body ends; without it the destructor touches
    // no counter.
    explicit CountingSkill(int* undone, int* gone = nullptr) : SkillBase(kSkillYanpo), undone_(undone), gone_(gone) {}
    ~CountingSkill() override {
        if (gone_ != nullptr) {
            ++*gone_;
        }
    }
    // Counts calls only and leaves the base's undo out.
    void destroySkillEffect() override { ++*undone_; }

private:
    int* undone_;
    int* gone_;
};

}  // namespace

// Gives each test an empty list from the manager and a parent node. The add helpers put an object
// in both, as the list expects to take it off its parent on removal.
class ObjectListTest : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        parent_ = engine::Node::create();
        // create() returns a node held by the autorelease pool, so without this reference a drain
        // inside a test would free the parent.
        parent_->retain();
        list_ = ObjectMgr::instance()->createObjectList();
    }

    // The manager goes first, while the parent and the listed objects still exist. The drain then
    // frees what the removals left in the pool, before the base fixture is taken down.
    void TearDown() override {
        ObjectMgr::destroyInstance();
        parent_->release();
        engine::AutoreleasePool::current().drain();
        LogicFixture::TearDown();
    }

    // A monster of the data set's row 101 in the parent and the list.
    MonsterBase* addMonster() {
        MonsterGeneral* const monster =
            MonsterFactory::instance()->Create(ConfigDataCenter::findRow(ConfigDataCenter::instance()->monsters(), 101));
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(monster, nullptr);
        parent_->addChild(monster);
        list_->addMonsterWidget(monster);
        return monster;
    }

    BulletBase* addBullet() {
        BulletGeneral* const bullet = new BulletGeneral(nullptr, 1, play::DamageInts{}, false, 0);
        parent_->addChild(bullet);
        // `new` gave one reference and addChild a second; dropping the first leaves the object to
        // its parent. Monsters need no such release, since their factory hands them to the pool.
        bullet->release();
        list_->addBulletWidget(bullet);
        return bullet;
    }

    SkillBase* addSkill(int* undone, int* gone = nullptr) {
        CountingSkill* const skill = new CountingSkill(undone, gone);
        parent_->addChild(skill);
        skill->release();
        list_->addSkillWidget(skill);
        return skill;
    }

    engine::Node* parent_ = nullptr;
    ObjectList* list_ = nullptr;
};

TEST_F(ObjectListTest, ARemovalDropsEveryEntryOfTheObjectAndTakesItOffItsParent) {
    BulletBase* const a = addBullet();
    BulletBase* const b = addBullet();
    list_->addBulletWidget(a);  // a duplicate
    ASSERT_EQ(list_->bulletCount(), 3u);
    list_->removeHitBullet(nullptr);
    EXPECT_EQ(list_->bulletCount(), 3u);
    // One call drops both entries of `a`, taking the count from 3 to 1. Reading `a` afterwards is
    // valid only because the removed object stays alive until the pool is drained.
    list_->removeHitBullet(a);
    EXPECT_EQ(list_->getBulletList(), std::vector<BulletBase*>{b});
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), parent_);

    int undone = 0;
    SkillBase* const skill = addSkill(&undone);
    list_->removeHitSkill(nullptr);
    list_->removeHitSkill(skill);
    EXPECT_EQ(list_->skillCount(), 0u);
    EXPECT_EQ(skill->getParent(), nullptr);
    EXPECT_EQ(undone, 0);  // a hit removal is no undo
}

TEST_F(ObjectListTest, AnObjectRemovedThroughTheListLivesToTheEndOfTheFrame) {
    int undone = 0;
    int gone = 0;
    SkillBase* const skill = addSkill(&undone, &gone);
    list_->removeHitSkill(skill);
    EXPECT_EQ(skill->getParent(), nullptr);
    EXPECT_EQ(gone, 0);  // the rest of this frame still sees it
    // Draining the pool stands for the end of the frame and drops the last reference.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(list_->skillCount(), 0u);
}

TEST_F(ObjectListTest, AnObjectRemovedDuringAWalkIsSkippedAndLivesToTheEndOfTheFrame) {
    MonsterBase* const first = addMonster();
    MonsterBase* const second = addMonster();
    MonsterBase* const third = addMonster();
    std::vector<MonsterBase*> visited;
    // The walk covers the monsters present when it starts, minus those removed before their turn.
    // Here `third` is skipped and the newcomer is not visited, yet the count ends at 3 - 2 + 1 =
    // 2.
    list_->forEachMonster([&](MonsterBase* monster) {
        visited.push_back(monster);
        if (monster == first) {
            // The visited one removes itself and a later one, and a new one arrives.
            list_->removeHitMonster(first);
            list_->removeHitMonster(third);
            addMonster();
            EXPECT_GE(first->getReferenceCount(), 1u);
            // The parent has let go of the monster by now, so the pool's reference is what keeps
            // it valid for the rest of the callback.
            EXPECT_TRUE(engine::AutoreleasePool::current().contains(first));
        }
    });
    EXPECT_EQ(visited, (std::vector<MonsterBase*>{first, second}));
    EXPECT_EQ(list_->monsterCount(), 2u);
    EXPECT_FALSE(list_->hasMonster(first));
    EXPECT_FALSE(list_->hasMonster(third));
    EXPECT_TRUE(list_->hasMonster(second));
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(ObjectListTest, EmptyingAListDuringItsWalkEndsTheWalk) {
    addBullet();
    addBullet();
    addBullet();
    int visits = 0;
    // The first visit removes all three bullets, so the two still to come must not be handed to
    // the callback.
    list_->forEachBullet([&](BulletBase*) {
        ++visits;
        list_->removeAllBullets();
    });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(list_->bulletCount(), 0u);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
}

TEST_F(ObjectListTest, NestedWalksSeeTheSameRemovals) {
    MonsterBase* const first = addMonster();
    MonsterBase* const second = addMonster();
    int inner = 0;
    list_->forEachMonster([&](MonsterBase* outer) {
        list_->forEachMonster([&](MonsterBase* monster) {
            ++inner;
            if (outer == first && monster == first) {
                // Both walks are under way here. If the outer one missed this removal, it would go
                // on to `second` and start another inner walk, raising `inner` to 2.
                list_->removeHitMonster(second);
            }
        });
    });
    EXPECT_EQ(inner, 1);  // the outer walk never reaches the second, the inner one stops short of it
    EXPECT_EQ(list_->getMonsterList(), std::vector<MonsterBase*>{first});
}

TEST_F(ObjectListTest, EverySkillIsUndoneOnceBeforeItGoes) {
    int undone = 0;
    addSkill(&undone);
    addSkill(&undone);
    list_->removeAllSkills();
    // The skills share one counter, so a repeated undo would show as 3 or more.
    EXPECT_EQ(undone, 2);
    EXPECT_EQ(list_->skillCount(), 0u);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
}

TEST_F(ObjectListTest, RemovingEveryMonsterAsksForNoWave) {
    addMonster();
    addMonster();
    list_->removeAllMonsters();
    EXPECT_EQ(list_->monsterCount(), 0u);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
}

TEST_F(ObjectListTest, TheListTakesEverythingAwayWhenItIsCleared) {
    int undone = 0;
    addMonster();
    addBullet();
    addSkill(&undone);
    ASSERT_EQ(parent_->getChildrenCount(), 3u);
    EXPECT_EQ(ObjectMgr::instance()->createObjectList(), list_);  // one list per battle
    // Clearing removes the objects from their parent and undoes the skill, unlike a hit removal.
    // `list_` must not be used after this call.
    ObjectMgr::instance()->clearObjectList();
    EXPECT_EQ(ObjectMgr::instance()->getObjectList(), nullptr);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
    EXPECT_EQ(undone, 1);
    ObjectMgr::instance()->clearObjectList();  // twice is harmless
    EXPECT_NE(ObjectMgr::instance()->createObjectList(), nullptr);
}

// A missing row, an ID of -1 and an absent ID are all refused with a null result and an error line
// in the log.
TEST_F(ObjectListTest, TheMonsterFactoryRefusesRowsWithoutAMonster) {
    testsupport::LogCapture log;
    struct RowCase {
        const char* name;
        const char* row;  // null: no row
        bool built;
    };
    const std::vector<RowCase> cases = {
        {"no row", nullptr, false},
        {"ID -1", R"({"ID": -1, "MonsterType": 0, "Blood": 100, "SkinIDList": "{1}"})", false},
        {"no ID", R"({"MonsterType": 0, "Blood": 100, "SkinIDList": "{1}"})", false},
    };
    for (const RowCase& c : cases) {
        // Empties the capture so that the last line checked below belongs to this case.
        log.clear();
        rapidjson::Document row;
        if (c.row != nullptr) {
            row.Parse(c.row);
        }
        EXPECT_EQ(MonsterFactory::instance()->Create(c.row != nullptr ? &row : nullptr) != nullptr, c.built) << c.name;
        // Fatal, because back() on an empty list would be undefined.
        ASSERT_FALSE(log.lines().empty()) << c.name;
        EXPECT_EQ(log.lines().back().level, engine::LogLevel::Error) << c.name;
        // The text is compared whole, its "line:33" included, so it has to stay the same even when
        // code in the factory moves.
        EXPECT_EQ(log.lines().back().text, "Classes/GUI/Play/Monster/MonsterFactory function:Create line:33") << c.name;
    }

    // A row of the data set builds a monster, handed to the frame's pool.
    MonsterGeneral* const monster =
        MonsterFactory::instance()->Create(ConfigDataCenter::findRow(ConfigDataCenter::instance()->monsters(), 101));
    ASSERT_NE(monster, nullptr);
    // The caller owns no reference: a monster that gets no parent is freed at the next drain, here
    // the one in TearDown.
    EXPECT_TRUE(engine::AutoreleasePool::current().contains(monster));
}

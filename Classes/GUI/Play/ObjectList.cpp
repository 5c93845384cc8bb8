/*
 * Takes battle nodes out of their lists and off the scene together, and turns the loss of the last
 * monster into a request for the next wave. A single removal drops the list entry first and then
 * detaches the node; a bulk removal walks the list, detaches each node and clears the list
 * afterwards. `ObjectMgr` creates the list on demand and releases it when the battle's list is
 * cleared or the manager itself is destroyed.
 */
#include "GUI/Play/ObjectList.h"

#include "Engine/Log.h"
#include "GUI/Play/Bullet/BulletBase.h"
#include "GUI/Play/MapControl.h"
#include "GUI/Play/Monster/MonsterBase.h"
#include "GUI/Play/Skill/SkillBase.h"

bool ObjectList::init() { return true; }

ObjectList::~ObjectList() {
    removeAllMonsters();
    removeAllSkills();
    removeAllBullets();
}

void ObjectList::addSkillWidget(SkillBase* skill) { skills_.add(skill); }
void ObjectList::addMonsterWidget(MonsterBase* monster) { monsters_.add(monster); }
void ObjectList::addBulletWidget(BulletBase* bullet) { bullets_.add(bullet); }

void ObjectList::detach(engine::Node* node) {
    if (node == nullptr || node->getParent() == nullptr) {
        return;
    }
    // The code that asked for the removal may be running on the node (a monster's update, a
    // projectile's hit): it stays alive until the frame's pool is drained, listed or not.
    node->retain();
    node->autorelease();
    // Comes after the retain and autorelease pair, because leaving the parent may drop the last
    // other reference.
    node->removeFromParent();
}

void ObjectList::removeHitSkill(SkillBase* skill) {
    if (skill == nullptr) {
        return;
    }
    skills_.remove(skill);
    detach(skill);
}

void ObjectList::removeHitBullet(BulletBase* bullet) {
    if (bullet == nullptr) {
        return;
    }
    bullets_.remove(bullet);
    detach(bullet);
}

void ObjectList::removeHitMonster(MonsterBase* monster) {
    if (monster != nullptr) {
        // A monster added twice gives 2 here and loses both entries at once; a second call for it
        // gives 0 and so cannot ask for another wave.
        const bool listed = monsters_.remove(monster) > 0;
        detach(monster);
        // Only a monster that really left the list moves the waves on.
        if (!listed) {
            return;
        }
    }
    if (monsters_.empty()) {
        requestNextWave();
    }
}

void ObjectList::requestNextWave() {
    if (waveMap_ == nullptr) {
        QEL_LOGE("object list: the monster list is empty and no map places the next wave");
        return;
    }
    waveMap_->addMonstersToLayer();
}

void ObjectList::removeAllMonsters() {
    monsters_.forEach([](MonsterBase* monster) { detach(monster); });
    monsters_.clear();
}

void ObjectList::removeAllBullets() {
    bullets_.forEach([](BulletBase* bullet) { detach(bullet); });
    bullets_.clear();
}

void ObjectList::removeAllSkills() {
    skills_.forEach([](SkillBase* skill) {
        skill->destroySkillEffect();
        detach(skill);
    });
    skills_.clear();
}

ObjectMgr::~ObjectMgr() { clearObjectList(); }

ObjectList* ObjectMgr::createObjectList() {
    if (list_ == nullptr) {
        ObjectList* const list = new ObjectList();
        if (!list->init()) {
            delete list;
            return nullptr;
        }
        list_ = list;
    }
    return list_;
}

void ObjectMgr::clearObjectList() {
    ObjectList* const doomed = list_;
    // Cleared before the release, so code reached from the list's destructor gets null from
    // `getObjectList` and not a list that is being torn down.
    list_ = nullptr;
    if (doomed != nullptr) {
        doomed->release();
    }
}

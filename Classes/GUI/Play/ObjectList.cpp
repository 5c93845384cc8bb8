#include "GUI/Play/ObjectList.h"

ObjectList* ObjectList::create() { return engine::makeAutoreleased<ObjectList>(); }

bool ObjectList::init() { return true; }

ObjectList::~ObjectList() {
    removeAllMonsters();
    removeAllSkills();
    removeAllBullets();
}

void ObjectList::addSkillWidget(SkillBase* skill) { skills_.add(skill); }
void ObjectList::addMonsterWidget(MonsterBase* monster) { monsters_.add(monster); }
void ObjectList::addBulletWidget(BulletBase* bullet) { bullets_.add(bullet); }

void ObjectList::removeHitSkill(SkillBase* skill) { skills_.remove(skill); }
void ObjectList::removeHitBullet(BulletBase* bullet) { bullets_.remove(bullet); }
void ObjectList::removeHitMonster(MonsterBase* monster) { monsters_.remove(monster); }

void ObjectList::removeAllMonsters() { monsters_.clear(); }
void ObjectList::removeAllBullets() { bullets_.clear(); }
void ObjectList::removeAllSkills() { skills_.clear(); }

void ObjectList::detach(engine::Node*) {}
void ObjectList::requestNextWave() {}

ObjectMgr::~ObjectMgr() { clearObjectList(); }

ObjectList* ObjectMgr::createObjectList() {
    if (list_ == nullptr) {
        list_ = ObjectList::create();
        if (list_ != nullptr) {
            list_->retain();
        }
    }
    return list_;
}

void ObjectMgr::clearObjectList() {
    ObjectList* const doomed = list_;
    list_ = nullptr;
    if (doomed != nullptr) {
        doomed->release();
    }
}

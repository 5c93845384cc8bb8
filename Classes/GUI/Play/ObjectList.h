// The registry of the running battle's live objects that others find by walking a list: the
// hero's skill effects, the monsters and the monsters' projectiles. The hero's contact and attack
// tests, the skills' hit tests and the wave logic walk these lists. `ObjectMgr` holds the one list
// of the current battle (null outside a battle).
//
// The entries are plain references: the scene graph owns the nodes. A node leaves its list when it
// is removed through the list, which also takes it off its parent; an object that goes another way
// must leave the list itself first (a skill effect does, in its destructor). Duplicates are
// allowed and a removal drops every entry equal to the object.
//
// Walking and removal. An object may be removed while its list is being walked (a monster killed
// by a hit removes itself, a projectile that hits takes itself away): the walk skips what left,
// visits only the entries it started with, and a removed node stays alive until the end of the
// frame, so the code running on it finishes on a live object.
//
// Waves. Removing the last monster asks the map for the next wave (or the level end) within the
// same call. Only a real removal does: a monster that is not listed changes nothing. A null
// monster on an empty list also asks, as the wave logic's own kick. The map registers itself
// with the list as the receiver of that request. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "Common/Singleton.h"
#include "Engine/Ref.h"

class SkillBase;
class MonsterBase;
class BulletBase;
class MapControl;

namespace engine {
class Node;
}

// Entries of one kind in insertion order, safe to change while walked (null is not added).
template <class T>
class WalkableList {
public:
    void add(T* object);
    // Drops every entry equal to the object; the number dropped.
    std::size_t remove(const T* object);
    // Drops every entry (during a walk the walk sees none of them any more).
    void clear();

    // Visits the live entries present when the walk began, in order; entries removed during the
    // walk are skipped, entries added during it are left for the next walk.
    void forEach(const std::function<void(T*)>& visit);
    // A copy of the live entries; not to be kept past the call that took it.
    std::vector<T*> live() const;
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    bool contains(const T* object) const;
    bool walking() const { return walks_ > 0; }

private:
    void compact();

    std::vector<T*> entries_;  // a null is an entry removed during a walk
    int walks_ = 0;
};

template <class T>
void WalkableList<T>::add(T* object) {
    if (object == nullptr) {
        return;
    }
    entries_.push_back(object);
}

template <class T>
std::size_t WalkableList<T>::remove(const T* object) {
    std::size_t dropped = 0;
    for (T*& entry : entries_) {
        if (entry != nullptr && entry == object) {
            entry = nullptr;
            ++dropped;
        }
    }
    if (walks_ == 0) {
        compact();
    }
    return dropped;
}

template <class T>
void WalkableList<T>::clear() {
    if (walks_ == 0) {
        entries_.clear();
        return;
    }
    std::fill(entries_.begin(), entries_.end(), nullptr);
}

template <class T>
void WalkableList<T>::forEach(const std::function<void(T*)>& visit) {
    const std::size_t count = entries_.size();
    ++walks_;
    for (std::size_t i = 0; i < count; ++i) {
        T* const entry = entries_[i];
        if (entry != nullptr) {
            visit(entry);
        }
    }
    if (--walks_ == 0) {
        compact();
    }
}

template <class T>
std::vector<T*> WalkableList<T>::live() const {
    std::vector<T*> out;
    out.reserve(entries_.size());
    for (T* entry : entries_) {
        if (entry != nullptr) {
            out.push_back(entry);
        }
    }
    return out;
}

template <class T>
std::size_t WalkableList<T>::size() const {
    std::size_t count = 0;
    for (const T* entry : entries_) {
        count += entry != nullptr ? 1 : 0;
    }
    return count;
}

template <class T>
bool WalkableList<T>::contains(const T* object) const {
    for (const T* entry : entries_) {
        if (entry != nullptr && entry == object) {
            return true;
        }
    }
    return false;
}

template <class T>
void WalkableList<T>::compact() {
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
}

class ObjectList : public engine::Ref {
public:
    bool init();
    // Removes every monster, skill effect and projectile (in that order), without wave logic.
    ~ObjectList() override;

    void addSkillWidget(SkillBase* skill);
    void addMonsterWidget(MonsterBase* monster);
    void addBulletWidget(BulletBase* bullet);

    // Null: nothing. Otherwise the node leaves its parent and every entry of it is dropped.
    void removeHitSkill(SkillBase* skill);
    void removeHitBullet(BulletBase* bullet);
    // A listed monster leaves its parent and the list; when that empties the list, or when the
    // monster is null and the list is already empty, the map spawns the next wave or ends the level.
    void removeHitMonster(MonsterBase* monster);

    // Every listed node leaves its parent, then the list is emptied (no wave logic).
    void removeAllMonsters();
    void removeAllBullets();
    // Each skill's `destroySkillEffect` and removal from its parent, then the list is emptied.
    void removeAllSkills();

    // The walks of the hero, the skills and the projectiles.
    void forEachSkill(const std::function<void(SkillBase*)>& visit) { skills_.forEach(visit); }
    void forEachMonster(const std::function<void(MonsterBase*)>& visit) { monsters_.forEach(visit); }
    void forEachBullet(const std::function<void(BulletBase*)>& visit) { bullets_.forEach(visit); }
    std::vector<SkillBase*> getSkillList() const { return skills_.live(); }
    std::vector<MonsterBase*> getMonsterList() const { return monsters_.live(); }
    std::vector<BulletBase*> getBulletList() const { return bullets_.live(); }
    std::size_t skillCount() const { return skills_.size(); }
    std::size_t monsterCount() const { return monsters_.size(); }
    std::size_t bulletCount() const { return bullets_.size(); }
    bool hasMonster(const MonsterBase* monster) const { return monsters_.contains(monster); }

    // The map that receives the wave request (the battle's map registers itself; null: none).
    void setWaveMap(MapControl* map) { waveMap_ = map; }
    MapControl* getWaveMap() const { return waveMap_; }

protected:
    ObjectList() = default;
    friend class ObjectMgr;  // makes the one list of a battle

private:
    // Takes the node off its parent, keeping it alive until the end of the frame.
    static void detach(engine::Node* node);
    void requestNextWave();

    WalkableList<SkillBase> skills_;
    WalkableList<MonsterBase> monsters_;
    WalkableList<BulletBase> bullets_;
    MapControl* waveMap_ = nullptr;
};

class ObjectMgr : public qel::Singleton<ObjectMgr, engine::Ref> {
public:
    ~ObjectMgr() override;

    // Creates and initialises a list when there is none; returns the current one.
    ObjectList* createObjectList();
    // Destroys the current list (if any); the current list becomes null.
    void clearObjectList();
    ObjectList* getObjectList() const { return list_; }

private:
    friend class qel::Singleton<ObjectMgr, engine::Ref>;
    ObjectMgr() = default;

    ObjectList* list_ = nullptr;  // owned: destroyed by `clearObjectList`
};

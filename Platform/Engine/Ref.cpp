/*
 * Counts references and deletes an object when its count reaches zero; the pool stores plain
 * pointers, each standing for one release owed.
 */
#include "Engine/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a released object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a released object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    // No retain happens here: the caller's own reference passes to the pool.
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    // Emptying the list first keeps the loop valid when a destructor autoreleases something.
    draining.swap(objects_);
    for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine

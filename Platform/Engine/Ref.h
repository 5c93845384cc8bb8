// Reference counting for every engine object. An object starts with one reference owned by
// whoever made it; `autorelease` hands that reference to the frame's pool, which gives it up when
// the director drains the pool at the end of the frame. Containers (a node's children, the
// action manager, the scheduler) retain what they hold and release it when they let go.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Puts one reference into the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

// The pool of references given up at the end of the frame. There is one pool; the director drains
// it once per frame after everything else has run. Draining releases in order of arrival; objects
// autoreleased while draining wait for the next drain.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Makes a new object whose reference is owned by the pool, or null when init fails.
// T must have a default constructor and a `bool init(Args...)`; this is what every `create` uses.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Owning smart handle: retains on copy, releases on destruction. For members that keep an engine
// object alive outside the scene graph.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : ptr_(p) { if (ptr_) ptr_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
    ~RefPtr() { if (ptr_) ptr_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { T* t = ptr_; ptr_ = o.ptr_; o.ptr_ = t; return *this; }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void reset() { *this = RefPtr(); }

private:
    T* ptr_ = nullptr;
};

}  // namespace engine

// The program's long-lived services (scene manager, table access, sound, network proxies, ...)
// are one object each, made on first use. `qel::Singleton<T, Base>` gives T a lazily created
// instance: `instance()` makes it with T's default constructor the first time it is asked for
// and hands out the same object afterwards. Base is `qel::SingletonBase` for a plain object or
// `engine::Ref` for a reference-counted one; in the latter case the singleton owns the
// reference the object was born with.
//
// Destruction is explicit: the scene manager destroys the services in the order it needs with
// `destroyInstance()`, which is also how tests reset a service between cases. A later
// `instance()` makes a fresh object. Everything here runs on the main thread.
#pragma once

#include "Engine/Ref.h"

#include <type_traits>

namespace qel {

// The plain base of singletons that need no reference count.
class SingletonBase {
public:
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;
    virtual ~SingletonBase() = default;

protected:
    SingletonBase() = default;
};

template <class T, class Base = SingletonBase>
class Singleton : public Base {
    static_assert(std::is_same_v<Base, SingletonBase> || std::is_same_v<Base, engine::Ref>,
                  "a singleton is either plain or reference counted");

public:
    static T* instance() {
        if (holder_ == nullptr) {
            holder_ = new T();
        }
        return static_cast<T*>(holder_);
    }

    static bool hasInstance() { return holder_ != nullptr; }

    // Destroys the instance if there is one; later `instance()` calls make a new one. The
    // pointer is cleared before the object goes, so a destructor that reaches for its own
    // service gets a fresh object rather than a dangling one.
    static void destroyInstance() {
        Singleton* const doomed = holder_;
        holder_ = nullptr;
        if (doomed == nullptr) {
            return;
        }
        if constexpr (std::is_same_v<Base, engine::Ref>) {
            doomed->release();
        } else {
            delete doomed;
        }
    }

protected:
    Singleton() = default;
    // Forgets the instance if it is destroyed some other way (a stray release), so that
    // `instance()` never hands out a dead object.
    ~Singleton() override {
        if (holder_ == this) {
            holder_ = nullptr;
        }
    }

private:
    inline static Singleton* holder_ = nullptr;
};

}  // namespace qel

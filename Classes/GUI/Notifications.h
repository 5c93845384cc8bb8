// How screens, the HUD, the battle objects, the player model and the receive handlers tell each
// other what happened: the notifications of Notifications.def, each a constant that knows its
// text and the type of what it carries, with typed helpers over the engine's notification centre.
// `notify::post(NOTIFY_X)` announces; `notify::post(NOTIFY_X, value)` hands a value to the
// observers for the length of the call (as the address of the poster's copy, so observers written
// against the centre itself read the same int). A screen observes through a `NotificationObservers`
// member: every observer registered through it is removed when it goes, so a post never reaches an
// object that is gone. A post reaches the observers registered at that moment, synchronously.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "Engine/Log.h"
#include "Engine/NotificationCenter.h"

// A notification whose observers receive a `Payload` (nothing for void).
template <class Payload>
struct Notification {
    const char* name;
};

// What the program's own events carry (Notifications.def).
namespace logic {
struct MailGrant;
}
// A window and an index of what arrived for it (0 when the window needs none).
struct WindowData {
    int windowId = 0;
    int index = 0;
};
// A rename's answer: the result code, the gouyu balance, the changed flag and the name.
struct NicknameAnswer {
    int result = 0;
    int gouyu = 0;
    int changed = 0;
    std::string nickname;
};
// The hero's current and maximum blood.
struct HeroBlood {
    float blood = 0.f;
    float maxBlood = 0.f;
};

#define QEL_NOTIFY(id, Payload) inline constexpr Notification<Payload> id{#id};
#define QEL_EVENT(id, Payload) QEL_NOTIFY(id, Payload)
#include "GUI/Notifications.def"
#undef QEL_EVENT
#undef QEL_NOTIFY

// The whole catalogue, for checks over every name.
inline constexpr std::array kAllNotificationNames = {
#define QEL_NOTIFY(id, Payload) id.name,
#include "GUI/Notifications.def"
#undef QEL_NOTIFY
};

namespace notify {

// The payload type where a value or a callback is handed over: it takes no part in choosing the
// template, so the notification alone decides and a value converts to its type.
template <class T>
struct PayloadOf {
    using type = T;
};

inline void post(const Notification<void>& event) {
    engine::NotificationCenter::getInstance()->postNotification(event.name);
}

template <class Payload>
void post(const Notification<Payload>& event, typename PayloadOf<Payload>::type value) {
    engine::NotificationCenter::getInstance()->postNotification(event.name, &value);
}

}  // namespace notify

// The observers one object holds, removed together when it goes (or on `stopObserving`).
class NotificationObservers {
public:
    NotificationObservers() = default;
    ~NotificationObservers() { stopObserving(); }
    NotificationObservers(const NotificationObservers&) = delete;
    NotificationObservers& operator=(const NotificationObservers&) = delete;

    void observe(const Notification<void>& event, std::function<void()> callback) {
        engine::NotificationCenter::getInstance()->addObserver(
            this, [callback = std::move(callback)](void*) { callback(); }, event.name);
    }

    // A post without a value (only a poster that bypasses these helpers can make one) is logged
    // and reaches no typed observer.
    template <class Payload>
    void observe(const Notification<Payload>& event,
                 std::function<void(const typename notify::PayloadOf<Payload>::type&)> callback) {
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            [name = event.name, callback = std::move(callback)](void* object) {
                if (object == nullptr) {
                    QEL_LOGE("notification %s arrived without its value; ignored", name);
                    return;
                }
                callback(*static_cast<const Payload*>(object));
            },
            event.name);
    }

    template <class Payload>
    void stopObserving(const Notification<Payload>& event) {
        engine::NotificationCenter::getInstance()->removeObserver(this, event.name);
    }
    void stopObserving() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

    template <class Payload>
    bool isObserving(const Notification<Payload>& event) const {
        return engine::NotificationCenter::getInstance()->hasObserver(this, event.name);
    }
};

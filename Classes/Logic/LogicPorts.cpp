/*
 * Lets the player model call the network and the screens without depending on them, through two
 * tables of replaceable functions. The owner fills the tables through netPort and screenPort, and
 * the net_calls and screen_calls functions forward to whatever is set. A call whose function is
 * unset does nothing or returns a fixed fallback, in most cases after a warning, so the model also
 * runs with nothing wired.
 */
#include "Logic/LogicPorts.h"

#include <set>
#include <string>

#include "Engine/Log.h"
#include "Net/INetPacket.h"

namespace logic {

namespace {

NetPort& netStorage() {
    // Built at the first call, so the table exists even when it is wired during static
    // initialisation.
    static NetPort port;
    return port;
}

ScreenPort& screenStorage() {
    static ScreenPort port;
    return port;
}

// Logs a call to an unset port once per call name.
void reportUnset(const char* what) {
    // The set is not emptied by resetPorts, so a name already reported stays silent after a reset.
    static std::set<std::string> reported;
    if (reported.insert(what).second) {
        QEL_LOGW("player model: no %s is wired; the call is ignored", what);
    }
}

// The fallback also fixes the return type: the wired function must return the same type, or the
// two returns do not compile together.
template <class Function, class Fallback, class... Args>
auto callOr(const Function& function, const char* what, Fallback fallback, Args&&... args) {
    if (!function) {
        reportUnset(what);
        return fallback;
    }
    return function(std::forward<Args>(args)...);
}

template <class Function, class... Args>
void callIfSet(const Function& function, const char* what, Args&&... args) {
    if (!function) {
        reportUnset(what);
        return;
    }
    function(std::forward<Args>(args)...);
}

}  // namespace

NetPort& netPort() { return netStorage(); }
ScreenPort& screenPort() { return screenStorage(); }

void resetPorts() {
    // The contents are replaced in place, so references obtained earlier from netPort or
    // screenPort remain valid.
    netStorage() = NetPort{};
    screenStorage() = ScreenPort{};
}

namespace net_calls {
void send(INetPacket& message, bool dropWhenOffline) {
    // Written out instead of using callIfSet so that each dropped message is logged by its packet
    // name, while the general warning appears once.
    if (!netStorage().send) {
        reportUnset("message sender");
        QEL_LOGW("player model: %s dropped", message.PacketName());
        return;
    }
    netStorage().send(message, dropWhenOffline);
}
// Without a wired network the model behaves as offline.
bool isConnected() { return callOr(netStorage().isConnected, "connection state", false); }
void close() { callIfSet(netStorage().close, "connection close"); }
void setOnline(bool online) { callIfSet(netStorage().setOnline, "online flag", online); }
void reSend() { callIfSet(netStorage().reSend, "offline queue"); }
}  // namespace net_calls

namespace screen_calls {
bool isWindowOpen(int windowId) { return callOr(screenStorage().isWindowOpen, "screen registry", false, windowId); }
void hideWaitingForm() { callIfSet(screenStorage().hideWaitingForm, "waiting form"); }
void showMessageBox(const char* textId) { callIfSet(screenStorage().showMessageBox, "message box", textId); }
void showMessageBoxWith(const char* textId, const std::string& arg) {
    callIfSet(screenStorage().showMessageBoxWith, "message box with a text", textId, arg);
}
void showExitWindow(const char* textId) { callIfSet(screenStorage().showExitWindow, "exit window", textId); }
void changeScene(int sceneId) { callIfSet(screenStorage().changeScene, "scene switch", sceneId); }
// An unset function gives -1 without a warning.
int currentSceneId() { return screenStorage().currentSceneId ? screenStorage().currentSceneId() : -1; }
bool hasHud() {
    // No HUD is the normal state outside the battle and the hubs: not worth a warning.
    return screenStorage().hasHud ? screenStorage().hasHud() : false;
}
}  // namespace screen_calls

}  // namespace logic

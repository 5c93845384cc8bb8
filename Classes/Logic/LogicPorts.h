// The two doors through which the player model reaches what lies outside it: the game-server
// connection and the screens. The model and the receive handlers never include the transport or
// the UI framework; they call these ports, which the application shell points at the socket
// proxy and the screen factory when it starts, and which tests point at fakes. A port that is not
// set logs the call once per kind and does nothing (a send is dropped), so a missing wire-up is
// visible and never crashes.
#pragma once

#include <functional>
#include <string>

#include "GUI/Windows.h"


class INetPacket;

namespace logic {

// The game-server connection as the model uses it.
struct NetPort {
    // Serialises and queues a message; with `dropWhenOffline` it is dropped, not queued, while
    // the connection is down.
    std::function<void(INetPacket& message, bool dropWhenOffline)> send;
    std::function<bool()> isConnected;
    // Closes the connection (the network-tips screen follows).
    std::function<void()> close;
    // Marks the client online after the login answer of the game server.
    std::function<void(bool online)> setOnline;
    // Sends the requests that waited in the offline queue.
    std::function<void()> reSend;
};

// The screens and scenes as the model uses them: a few generic calls. What a screen must learn
// from the model (data it waited for, a refresh, an answer it shows) travels as the typed events
// of GUI/Notifications.def, which only the screens that are open observe.
struct ScreenPort {
    // Whether a screen of the `WINDOW_ID` is open.
    std::function<bool(int windowId)> isWindowOpen;
    std::function<void()> hideWaitingForm;
    // A one-button message box with a text id such as "Dialog38".
    std::function<void(const char* textId)> showMessageBox;
    // The same for a text that is a format of one "%s", filled with `arg`.
    std::function<void(const char* textId, const std::string& arg)> showMessageBoxWith;
    // The exit window with a text id such as "Dialog24"; its answer ends the application.
    std::function<void(const char* textId)> showExitWindow;
    std::function<void(int sceneId)> changeScene;
    // The current scene id, and whether its main screen carries the HUD.
    std::function<int()> currentSceneId;
    std::function<bool()> hasHud;
};

NetPort& netPort();
ScreenPort& screenPort();
// Both ports back to unset (tests).
void resetPorts();

// The calls the model makes, each safe when its port is unset.
namespace net_calls {
void send(INetPacket& message, bool dropWhenOffline);
bool isConnected();
void close();
void setOnline(bool online);
void reSend();
}  // namespace net_calls

namespace screen_calls {
bool isWindowOpen(int windowId);
void hideWaitingForm();
void showMessageBox(const char* textId);
void showMessageBoxWith(const char* textId, const std::string& arg);
void showExitWindow(const char* textId);
void changeScene(int sceneId);
int currentSceneId();
bool hasHud();
}  // namespace screen_calls

}  // namespace logic

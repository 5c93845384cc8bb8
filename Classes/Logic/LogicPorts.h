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
#include "Net/NetRecords.h"

class INetPacket;

namespace logic {
struct MailGrant;
}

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

// The screens and scenes as the model uses them.
struct ScreenPort {
    // Whether a screen of the `WINDOW_ID` is open.
    std::function<bool(int windowId)> isWindowOpen;
    // The open home screen starts the game (it chooses the first scene).
    std::function<void()> startGameFromHome;
    std::function<void()> hideWaitingForm;
    // The exit window with a text id such as "Dialog24"; its answer ends the application.
    std::function<void(const char* textId)> showExitWindow;
    // A one-button message box with a text id such as "Dialog38".
    std::function<void(const char* textId)> showMessageBox;
    // The same for a text that is a format of one "%s", filled with `arg`.
    std::function<void(const char* textId, const std::string& arg)> showMessageBoxWith;
    // The HUD of the running scene: whether there is one, the current scene id, and the redraw of
    // its blood bar from the player's current and maximum blood.
    std::function<bool()> hasHud;
    std::function<int()> currentSceneId;
    std::function<void(float blood, float maxBlood)> setHudBlood;

    // Mail, rankings and profiles: the screens the answers of these services open or refresh.
    std::function<void()> showMailForm;
    std::function<void(int mailId)> refreshMailContent;
    // The attachments of the listed mails were taken (what was granted and what did not fit).
    std::function<void(const MailGrant& grant)> refreshMailAttach;
    std::function<void()> refreshMailList;
    std::function<void()> showRankForm;
    std::function<void(const obj_rank_playerinfo& profile)> showRoleInfoForm;
    std::function<void(int sceneId)> changeScene;
    // The open rename screen told the rename's result (result, gouyu, changed flag, nickname).
    std::function<void(int result, int gouyu, int flag, const std::string& nickname)> resetNickResult;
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
void startGameFromHome();
void hideWaitingForm();
void showExitWindow(const char* textId);
void showMessageBox(const char* textId);
void showMessageBoxWith(const char* textId, const std::string& arg);
bool hasHud();
int currentSceneId();
void setHudBlood(float blood, float maxBlood);
void showMailForm();
void refreshMailContent(int mailId);
void refreshMailAttach(const MailGrant& grant);
void refreshMailList();
void showRankForm();
void showRoleInfoForm(const obj_rank_playerinfo& profile);
void changeScene(int sceneId);
void resetNickResult(int result, int gouyu, int flag, const std::string& nickname);
}  // namespace screen_calls

// The scene the martial-trial answers return to.
constexpr int kTrialLobbySceneId = 7;

}  // namespace logic

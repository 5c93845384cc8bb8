// The screens' side of the network, kept apart from the show mechanism: the waiting form shown
// before requests whose answer a screen awaits and hidden 0.2 s after the answer (a hide asked for
// before the latest show leaves the overlay alone), the lost-connection question with its
// reconnect loop (yes reconnects and logs in again, the question coming back 0.1 s after a failed
// connect; no returns to the title screen, or gives its start back when it is open), and the exit
// window whose answer ends the application. `UIFactory` owns one and offers these operations
// under their own names.
#pragma once

#include <functional>
#include <string>

#include "GUI/AlertHandler.h"

class WaitForm;

class NetworkFlows {
public:
    static constexpr float kHideWaitingDelay = 0.2f;
    static constexpr float kReconnectRetryDelay = 0.1f;

    WaitForm* showWaitingForm();
    void hideWaitingForm();

    // The question after a lost connection ("Dialog23"), unless the system box is already open;
    // posts "NOTIFY_NETWORK_FAIL". `answers` receives the box's answer.
    void showNetTipsForm(const AlertHandler& answers);
    void onNetMessageCallBack(MBCLICK_TYPE click);

    // The exit window of a text id (a one-button system box answered by `answers`); a battle map
    // pauses under it, held by the window for its life (its answer ends the application), so no
    // other owner of the battle pause letting go meanwhile sets the battle running.
    void showExitWindow(const std::string& textId, const AlertHandler& answers);
    // The exit window's answer: null data ends the application.
    static void onExitCallBack(void* data);

    // Runs `step` on the current scene after `delay`; at once when there is no scene.
    static void runLater(float delay, std::function<void()> step);

private:
    // Raised by every request for the waiting form.
    unsigned waitGeneration_ = 0;
};

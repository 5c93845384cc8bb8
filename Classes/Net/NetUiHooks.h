// What the transport and the web requests need from the screens: the waiting form, message boxes
// answered through a callback, the network-tips question after a lost connection, and the end of
// the application. The network code calls only this interface; the UI layer installs an
// implementation that opens its own forms. Until one is installed the default logs each call and
// answers nothing, so the network code runs headless (tests install a recording one).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace net {

// The answer given to a box's callback: 0 yes or ok, 1 no.
enum NetBoxClick { kNetBoxYes = 0, kNetBoxNo = 1 };
// Box kinds used here: one button, two buttons.
enum NetBoxKind { kNetBoxOneButton = 0, kNetBoxTwoButtons = 1 };

class NetUiHooks {
public:
    using BoxCallback = std::function<void(int click)>;

    virtual ~NetUiHooks() = default;
    virtual void showWaiting();
    virtual void hideWaiting();
    // A box with the message of text id `textId` (such as "Dialog22").
    virtual void showMessageBox(const std::string& textId, int kind, BoxCallback callback);
    // The question shown after a lost connection; its yes answer reconnects.
    virtual void showNetTips();
    // Ends the application (the director's end by default).
    virtual void endApplication();
};

// The installed hooks (the logging default until `setNetUiHooks`). Main thread only.
NetUiHooks& netUiHooks();
// Installs hooks; null restores the default.
void setNetUiHooks(std::shared_ptr<NetUiHooks> hooks);

}  // namespace net

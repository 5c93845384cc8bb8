// The one way to open a screen. Every show operation is `show<FormT>(args...)`: it applies the NPC
// unlock gate of the screen's window id (when it has one), refuses a second screen of the same id
// (null), builds the screen with the arguments, initialises it (which adds it to the current
// scene) and hands it to the autorelease pool, or discards it and returns null when it cannot be
// built. A screen class names its id as `static constexpr int kWindowId`. Screens that need server
// data first go through `showAfterFetch`: with the data loaded the screen opens, otherwise the
// waiting form shows, the request goes out and the screen waits for its window's
// "WINDOW_DATA_ARRIVED", which the answer's handler posts; then the show runs again. The same
// wait (`openWhenDataArrives`) serves a screen that opens on data without a loaded test, such as
// a profile asked for from the rankings.
//
// A screen's show operation is declared here and defined in the screen's own source file, so the
// factory knows no screen beyond the framework's own dialogs. The factory also builds the message
// boxes by kind and offers the flows around the network (NetworkFlows.h) under their names.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/Singleton.h"
#include "GUI/AlertHandler.h"
#include "GUI/NetworkFlows.h"
#include "GUI/Notifications.h"
#include "GUI/UIManager.h"
#include "GUI/Windows.h"
#include "Net/NetRecords.h"

class Form;
struct MessageBoxArg;
class WaitForm;
// The screen classes of the window table's show operations.
#define QEL_SHOW(name, form, operation, params) class form;
#include "GUI/Windows.def"
#undef QEL_SHOW

class UIFactory : public qel::Singleton<UIFactory, engine::Ref> {
public:
    static constexpr float kHideWaitingDelay = NetworkFlows::kHideWaitingDelay;
    static constexpr float kReconnectRetryDelay = NetworkFlows::kReconnectRetryDelay;

    ~UIFactory() override;

    // --- The show mechanism ---
    template <class FormT, class... Args>
    FormT* show(Args&&... args) {
        if (!passesGate(FormT::kWindowId)) {
            return nullptr;
        }
        return openIfClosed<FormT>(std::forward<Args>(args)...);
    }

    // Server data first: `isLoaded` tells whether the data is there; `request` sends for it.
    struct DataFetch {
        std::function<bool()> isLoaded;
        std::function<void()> request;
    };
    template <class FormT>
    FormT* showAfterFetch(const DataFetch& fetch) {
        if (!passesGate(FormT::kWindowId)) {
            return nullptr;
        }
        if (fetch.isLoaded && fetch.isLoaded()) {
            return openIfClosed<FormT>();
        }
        openWhenDataArrives(FormT::kWindowId, [this, fetch](const WindowData&) { showAfterFetch<FormT>(fetch); });
        showWaitingForm();
        if (fetch.request) {
            fetch.request();
        }
        return nullptr;
    }

    // Runs `open` once, when the data of the window next arrives; a later wait for the same
    // window replaces an earlier one.
    using DataOpener = std::function<void(const WindowData& data)>;
    void openWhenDataArrives(int windowId, DataOpener open);
    bool isWaitingForData(int windowId) const { return awaiting_.count(windowId) != 0; }

    // Builds a screen without the one-per-id test: constructed, initialised, autoreleased; null
    // (and discarded) when its initialisation fails.
    template <class FormT, class... Args>
    static FormT* build(Args&&... args) {
        FormT* const form = new FormT(std::forward<Args>(args)...);
        if (!form->init()) {
            discard(form);
            return nullptr;
        }
        form->autorelease();
        return form;
    }

    // --- NPC unlock gate ---
    // The `NPC_UNLOCK_INDEX` that gates a window (its window-table row), or kNoNpcGate.
    static int npcGateForWindow(int windowId);
    // Whether the player reached the row's "UnlockLevel" (chapter, level); if not, the row's
    // "LockTip" shows in a one-button box.
    bool isUnlockNPC(int index);

    // --- Screens of the framework ---
    WaitForm* showWaitingForm() { return networkFlows_.showWaitingForm(); }
    void hideWaitingForm() { networkFlows_.hideWaitingForm(); }

    // --- Screens not built yet ---
    // The show operation of a screen that is not part of this build: the gate of its window
    // applies (a refusal shows the lock text), then one log line names the screen and nothing
    // opens. Each request that passed the gate is kept, in order, for the host's trace and tests.
    void showPendingScreen(int windowId);
    const std::vector<int>& pendingScreenRequests() const { return pendingRequests_; }

    // --- Screens: the show operations of the window table (each defined in its screen's source file) ---
#define QEL_SHOW(name, form, operation, params) form* operation params;
#include "GUI/Windows.def"
#undef QEL_SHOW

    // --- Message boxes ---
    Form* showMessgeBox(const MessageBoxArg& arg);

    // --- Network (NetworkFlows) ---
    void showNetTipsForm() { networkFlows_.showNetTipsForm(AlertHandler(this, &UIFactory::onNetMessageCallBack)); }
    void onNetMessageCallBack(MBCLICK_TYPE click, void*) { networkFlows_.onNetMessageCallBack(click); }
    void showExitWindow(const std::string& textId) {
        networkFlows_.showExitWindow(textId, AlertHandler(this, &UIFactory::onExitCallBack));
    }
    void onExitCallBack(MBCLICK_TYPE, void* data) { NetworkFlows::onExitCallBack(data); }
    void listenerNetwork() { hideWaitingForm(); }
    NetworkFlows& networkFlows() { return networkFlows_; }

private:
    friend class qel::Singleton<UIFactory, engine::Ref>;
    UIFactory();

    template <class FormT, class... Args>
    FormT* openIfClosed(Args&&... args) {
        if (UIManager::instance()->findForm(FormT::kWindowId) != nullptr) {
            return nullptr;
        }
        return build<FormT>(std::forward<Args>(args)...);
    }

    bool passesGate(int windowId);
    static void discard(Form* form);

    void onWindowDataArrived(const WindowData& data);

    NetworkFlows networkFlows_;
    std::map<int, DataOpener> awaiting_;
    std::vector<int> pendingRequests_;
    NotificationObservers observers_;
};

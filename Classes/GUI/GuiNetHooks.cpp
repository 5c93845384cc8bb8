/*
 * Connects the network layer to the GUI in both directions. Installed hooks let network code open
 * the waiting screen, message boxes and the net tips, while two functions in `guiServices` let
 * screens ask about the socket and connect it. A box's answer returns to the network callback
 * through a `BoxAnswer`.
 */
#include "GUI/GuiNetHooks.h"

#include <memory>

#include "Engine/Director.h"
#include "GUI/GuiServices.h"
#include "GUI/MessageBox.h"
#include "GUI/UIFactory.h"
#include "Net/NetUiHooks.h"
#include "Net/SocketProxy.h"

namespace {

// Holds a network callback for as long as its box is open (the box's handler retains it).
class BoxAnswer : public engine::Ref {
public:
    explicit BoxAnswer(net::NetUiHooks::BoxCallback callback) : callback_(std::move(callback)) {}
    void onAnswer(MBCLICK_TYPE click, void*) {
        if (callback_) {
            callback_(click);
        }
    }

private:
    net::NetUiHooks::BoxCallback callback_;
};

class GuiNetHooks : public net::NetUiHooks {
public:
    void showWaiting() override { UIFactory::instance()->showWaitingForm(); }
    void hideWaiting() override { UIFactory::instance()->hideWaitingForm(); }
    void showMessageBox(const std::string& textId, int kind, BoxCallback callback) override {
        BoxAnswer* const answer = new BoxAnswer(std::move(callback));
        const AlertHandler handler(answer, &BoxAnswer::onAnswer);
        // Gives up the reference that came with `new`, which is possible only after the handler
        // has taken its own.
        answer->release();  // the handler's copies keep it
        // Any kind other than `kNetBoxTwoButtons` gives a one-button box.
        showMessageBoxID(textId, handler, kind == net::kNetBoxTwoButtons ? MT_YESNO : MT_YES);
    }
    void showNetTips() override { UIFactory::instance()->showNetTipsForm(); }
    void endApplication() override { engine::Director::getInstance()->end(); }
};

}  // namespace

void installGuiNetHooks() {
    net::setNetUiHooks(std::make_shared<GuiNetHooks>());
    // The proxy is fetched on each call, not while installing.
    guiServices().isSocketConnected = [] { return SocketProxy::instance()->isConnected(); };
    guiServices().connectSocket = [] { return SocketProxy::instance()->connect(); };
}

/*
 * Keeps the one installed set of UI hooks and the default behaviour, which logs the form calls and
 * leaves a box's callback uncalled, while endApplication does end the director.
 */
#include "Net/NetUiHooks.h"

#include "Engine/Director.h"
#include "Engine/Log.h"

namespace net {
namespace {

std::shared_ptr<NetUiHooks>& installed() {
    static std::shared_ptr<NetUiHooks> hooks = std::make_shared<NetUiHooks>();
    return hooks;
}

}  // namespace

void NetUiHooks::showWaiting() { QEL_LOGI("net ui: waiting form shown"); }
void NetUiHooks::hideWaiting() { QEL_LOGI("net ui: waiting form hidden"); }
void NetUiHooks::showMessageBox(const std::string& textId, int kind, BoxCallback) {
    QEL_LOGI("net ui: message box %s (kind %d)", textId.c_str(), kind);
}
void NetUiHooks::showNetTips() { QEL_LOGI("net ui: network tips shown"); }
void NetUiHooks::endApplication() { engine::Director::getInstance()->end(); }

NetUiHooks& netUiHooks() { return *installed(); }

void setNetUiHooks(std::shared_ptr<NetUiHooks> hooks) {
    // The pointer must not become null, because netUiHooks dereferences it without a test.
    installed() = hooks ? std::move(hooks) : std::make_shared<NetUiHooks>();
}

}  // namespace net

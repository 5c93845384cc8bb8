/*
 * Passes the game's account and payment requests to the platform implementation and acts on the
 * results that the platform reports later. A login takes two steps: Login marks the login
 * service's state as pending, then LoginCallback settles that state and, on success, schedules the
 * web login with the text it received. Logout first asks the player, and the application ends only
 * when the platform confirms. The login service is a borrowed pointer that may be null, so the
 * code checks it at the moment of use.
 */
#include "SDK/SDKMgr.h"

#include "Common/QelNumberText.h"
#include <cstdlib>

#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Scheduler.h"
#include "GUI/GuiServices.h"
#include "GUI/MessageBox.h"
#include "GUI/Notifications.h"
#include "GUI/SceneBase.h"
#include "GUI/SceneHost.h"
#include "SDK/SDKForAndroid.h"
#include "SDK/SDKLoginService.h"
#include "SDK/SDKTalkingData.h"

namespace {

// Starts the web login through whichever login service is registered when the delay ends.
void startWebLogin(const std::string& loginText) {
    SDKLoginService* const login = SDKMgr::instance()->getLoginService();
    if (login == nullptr) {
        QEL_LOGE("SDKMgr: no login service to start the web login");
        return;
    }
    login->onLoginServer(loginText);
}

// Runs `function` after `delay` seconds as an action of the current scene, or, without one, as a
// one-shot timer of the scheduler.
void runLaterOnCurrentScene(const float delay, std::function<void()> function) {
    SceneBase* const scene = sceneHost().getCurrentScene();
    if (scene != nullptr) {
        scene->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::CallFunc::create(std::move(function))));
        return;
    }
    QEL_LOGW("SDKMgr: no current scene; the web login starts from the scheduler");
    engine::Scheduler* const scheduler = engine::Director::getInstance()->getScheduler();
    // The interval and repeat count are both 0, so the function runs once after `delay`. Naming
    // the manager as the target lets its destructor cancel a start that is still waiting.
    scheduler->schedule([function](float) { function(); }, SDKMgr::instance(), 0.f, 0, delay, false,
                        "SDKMgr.webLogin");
}

}  // namespace

SDKMgr::SDKMgr() : implementation_(std::make_unique<SDKForAndroid>()) {}

SDKMgr::~SDKMgr() {
    implementation_.reset();
    SDKTalkingData::destroyInstance();
    // Cancels a web login still waiting on the scheduler, which was registered with this object as
    // its target.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void SDKMgr::Init() { implementation_->Init(); }
void SDKMgr::Register() { implementation_->Register(); }
void SDKMgr::MoreGame() { implementation_->MoreGame(); }
void SDKMgr::ShowScreenAds() { implementation_->ShowScreenAds(); }
void SDKMgr::PlayVideo() { implementation_->playVideo(); }

void SDKMgr::clearLoginService(const SDKLoginService* const service) {
    // The comparison protects a newer registration: if B has replaced A, a late call for A leaves
    // B in place.
    if (loginService_ == service) {
        loginService_ = nullptr;
    }
}

void SDKMgr::Login() {
    implementation_->Login();
    // The platform has already been asked at this point; without a service only the pending state
    // goes unrecorded.
    if (loginService_ == nullptr) {
        QEL_LOGE("SDKMgr: platform login started without a login service");
        return;
    }
    loginService_->setSDKLoginState(SDKLoginService::kStatePending);
}

void SDKMgr::LoginCallback(std::string loginText, const ESDKSate state) {
    // Every value other than SDK_STATE_SUCCESS counts as a failure, including one outside the
    // enum.
    const bool success = state == SDK_STATE_SUCCESS;
    QEL_LOGI("SDKMgr: platform login %s", success ? "succeeded" : "failed");
    if (loginService_ == nullptr) {
        QEL_LOGE("SDKMgr: platform login result without a login service; ignored");
        return;
    }
    // If the web login has already answered, a further success report does not start it again, but
    // the state below is still updated.
    if (success && !loginService_->hasWebLoginAnswer()) {
        runLaterOnCurrentScene(kWebLoginDelay, [text = std::move(loginText)] { startWebLogin(text); });
    }
    loginService_->setSDKLoginState(success ? SDKLoginService::kStateLoggedIn : SDKLoginService::kStateFailed);
}

void SDKMgr::Logout() {
    // This only opens the question; the platform is not asked until LogoutBtnCallBack receives a
    // yes.
    showMessageBoxID(textid::Dialog49, AlertHandler(this, &SDKMgr::LogoutBtnCallBack), MT_EXIT_YESNO);
}

void SDKMgr::LogoutBtnCallBack(const MBCLICK_TYPE click, void*) {
    if (click == MBCLICK_YES) {
        implementation_->Logout();
        return;
    }
    // Any click other than yes is treated as a no, and the resume notice is posted only while the
    // play scene is current.
    if (sceneHost().getCurrentSceneId() == SCENE_PLAY) {
        notify::post(Not_Resume_Game);
    }
}

void SDKMgr::LogoutCallback(const ESDKSate state) {
    if (state != SDK_STATE_SUCCESS) {
        QEL_LOGI("SDKMgr: platform logout did not succeed (state %d)", static_cast<int>(state));
        return;
    }
    engine::Director::getInstance()->end();
}

void SDKMgr::PayCallback(std::string, const ESDKSate state) {
    // The purchase is credited by the game server's pay result, not here.
    QEL_LOGI("SDKMgr: platform payment reported state %d", static_cast<int>(state));
}

void SDKMgr::PlayVideoCallback(ESDKSate) {}

std::string SDKMgr::GetVersion() { return implementation_->GetVersion(); }
int SDKMgr::GetVersionCode() { return implementation_->GetVersionCode(); }
std::string SDKMgr::GetDeviceId() { return implementation_->GetDeviceId(); }

void SDKMgr::Pay(std::string serverId, std::string orderId, std::string itemId) {
    // Stored before the checks, so getPayItemId names the latest item requested even when the
    // payment is not handed over.
    payItemId_ = itemId;
    double rowId = 0;
    // The shop table is searched by number, so an id that does not read as a decimal number ends
    // in the same branch as an unknown row.
    const bool isNumber = qel::QelNumberText::readDecimal(itemId, rowId);
    const rapidjson::Value* const row =
        isNumber ? ConfigDataCenter::findRow(ConfigDataCenter::instance()->shopItems(), rowId) : nullptr;
    if (row == nullptr || !row->IsObject()) {
        QEL_LOGE("SDKMgr: no shop row for the item of a payment; not handed to the platform");
        return;
    }
    // The price as the table writes it (not narrowed to a float), the name by the tables' rule.
    const rapidjson::Value* const price = config::column(row, cols::TblShop::NeedSum);
    const double priceValue = price != nullptr && price->IsNumber() ? price->GetDouble() : 0.0;
    const std::string nameText = config::readStr(row, cols::TblShop::Name);
    if (loginService_ == nullptr) {
        QEL_LOGE("SDKMgr: payment without a login service; not handed to the platform");
        return;
    }
    implementation_->Pay(loginService_->getUserId(), serverId, orderId, itemId, priceValue, nameText);
}

void SDKMgr::installGuiServices() {
    GuiServices& services = guiServices();
    // Both hooks look up the manager and its service when they are called, so a login service that
    // registers or leaves later needs no new installation.
    services.sdkLogout = [] { SDKMgr::instance()->Logout(); };
    services.platformLoginState = [] {
        const SDKLoginService* const login = SDKMgr::instance()->getLoginService();
        return login == nullptr ? SDKLoginService::kStateFailed : login->getSDKLoginState();
    };
}

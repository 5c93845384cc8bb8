// The one facade through which the game uses the platform's account and payment SDK. It owns the
// platform implementation (`SDKForAndroid`), keeps the platform id (the build's channel) that the
// Java side sets at start, and turns the platform's callbacks into game actions: a successful
// platform login starts the web login a moment later on the current scene, a successful logout
// ends the application. The log-out question of the back key and the payment hand-off start
// here too. Main thread only: the native callbacks are brought here on the main thread
// (SDK/NativeCallbacks.h).
#pragma once

#include <memory>
#include <string>

#include "Common/Singleton.h"
#include "Engine/Ref.h"
#include "GUI/AlertHandler.h"
#include "SDK/SDKBase.h"

class SDKLoginService;

class SDKMgr : public qel::Singleton<SDKMgr, engine::Ref> {
public:
    // Seconds between a successful platform login and the start of the web login.
    static constexpr float kWebLoginDelay = 0.2f;

    // Deletes the implementation and the analytics bridge.
    ~SDKMgr() override;

    void Init();
    void Register();
    void MoreGame();
    void ShowScreenAds();
    void PlayVideo();

    // Starts the platform login; the login service's state becomes pending (-1).
    void Login();
    // The platform login's result: on success, and when the web login has not answered yet, the
    // web login starts after kWebLoginDelay on the current scene; the state becomes 1 or 0.
    void LoginCallback(std::string loginText, ESDKSate state);
    // The two-button log-out question "Dialog49" (`WINDOW_EXIT_DIALOG`).
    void Logout();
    // Its answer: yes asks the platform to log out; no lets a halted battle resume.
    void LogoutBtnCallBack(MBCLICK_TYPE click, void* data);
    // A successful platform logout ends the application.
    void LogoutCallback(ESDKSate state);
    void PayCallback(std::string result, ESDKSate state);
    void PlayVideoCallback(ESDKSate state);

    std::string GetVersion();
    int GetVersionCode();
    std::string GetDeviceId();

    // Hands a shop order to the platform payment: price ("NeedSum") and name ("Name") from the
    // shop row `itemId`, the user id from the login service.
    void Pay(std::string serverId, std::string orderId, std::string itemId);
    const std::string& getPayItemId() const { return payItemId_; }

    int getPlatformId() const { return platformId_; }
    void setPlatformId(int platformId) { platformId_ = platformId; }

    // The login service registers itself while it lives (null unregisters, only if it is the
    // one registered).
    void setLoginService(SDKLoginService* service) { loginService_ = service; }
    void clearLoginService(const SDKLoginService* service);
    SDKLoginService* getLoginService() const { return loginService_; }

    SDKBase* getImplementation() const { return implementation_.get(); }

    // Points the screen framework's SDK hooks here: the back key's log-out question and the
    // platform-login state it reads (0 while no login service is registered).
    static void installGuiServices();

private:
    friend class qel::Singleton<SDKMgr, engine::Ref>;
    SDKMgr();

    std::unique_ptr<SDKBase> implementation_;
    int platformId_ = 0;
    std::string payItemId_;
    SDKLoginService* loginService_ = nullptr;  // not owned
};

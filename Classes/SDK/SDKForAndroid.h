// The platform SDK on the phone: every operation is one static call of the same name on the Java
// class "com/qel/sdk/SDKApi". A method the Java side does not have is skipped. The version text,
// device id and version code are asked for only while they are still unknown ("NA", or 0 for the
// code) and are then kept; a text longer than kMaxJavaTextBytes is logged and not kept. A payment
// goes over as one flat JSON object of texts.
#pragma once

#include "SDK/SDKBase.h"

class SDKForAndroid : public SDKBase {
public:
    void Init() override;
    void Register() override;
    void Login() override;
    void Logout() override;
    void Pay(std::string userId, std::string serverId, std::string orderId, std::string itemId, double price,
             std::string name) override;
    std::string GetVersion() override;
    int GetVersionCode() override;
    std::string GetDeviceId() override;
    void MoreGame() override;
    void ShowScreenAds() override;
    // Not virtual and not called by the game; `playVideo` stays the base's.
    void PlayVideo();

    // The JSON argument of "Pay": members "itemDes" (the name again), "itemId", "name",
    // "orderId", "price" (one decimal), "serverId" and "userId", in ascending key order.
    static std::string payArgument(const std::string& userId, const std::string& serverId, const std::string& orderId,
                                   const std::string& itemId, double price, const std::string& name);
};

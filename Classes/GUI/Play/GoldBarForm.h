// The currency bar the HUD adds to the battle, rest-stop, town and lobby scenes: the gouyu, gold
// and daibi balances, written again on every "NOTIFY_REFRESHGOLDCOUNT", and a tap on a currency
// leading to the shop. A controller node, not a screen: the scene graph owns it.
#pragma once

#include "GUI/BaseControl.h"
#include "GUI/Notifications.h"

namespace engine {
class Node;
}

class GoldBarForm : public BaseControl {
public:
    static constexpr const char* kLayout = "menu_gold.csb";

    static GoldBarForm* create();
    bool init() override;

    // Writes the three balances into "Text_gouyu", "Text_jinbi" and "Text_daibi".
    void refreshGoldCount();
    void onShopItemButtonClicked();

protected:
    GoldBarForm();

private:
    engine::Node* gouyuText_ = nullptr;
    engine::Node* goldText_ = nullptr;
    engine::Node* daibiText_ = nullptr;
    NotificationObservers observers_;
};

/*
 * Shows the player's three balances and opens the shop from their icons. create builds the bar and
 * init looks up the labels, after which refreshGoldCount copies the balances from the current
 * player, once at the start and again on each notification. The bar keeps no balance of its own,
 * so whoever changes one must post the notification for the new number to appear.
 */
#include "GUI/Play/GoldBarForm.h"

#include <string>

#include "Engine/UILayoutLoader.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/UIFactory.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"

namespace {

engine::Node* findIn(engine::Node* parent, const char* name) {
    return formkit::find<engine::ui::Widget>(parent, name, GoldBarForm::kLayout);
}

}  // namespace

GoldBarForm* GoldBarForm::create() {
    GoldBarForm* const bar = new GoldBarForm();
    return finishCreate(bar, bar->init());
}

GoldBarForm::GoldBarForm() { observers_.observe(NOTIFY_REFRESHGOLDCOUNT, [this] { refreshGoldCount(); }); }

bool GoldBarForm::init() {
    if (!BaseControl::init()) {
        return false;
    }
    engine::Node* const root = engine::ui::LayoutLoader::createNode(kLayout);
    if (root == nullptr) {
        return false;
    }
    addChild(root, 1);
    engine::Node* const panel = findIn(root, "Panel_gold");
    formkit::scalePosition(panel);
    gouyuText_ = findIn(panel, "Text_gouyu");
    goldText_ = findIn(panel, "Text_jinbi");
    daibiText_ = findIn(panel, "Text_daibi");
    // Fills the labels at once, since the observer reacts only to later changes.
    refreshGoldCount();
    for (const char* icon : {"Image_gouyu", "Image_jinbi", "Image_daibi"}) {
        formkit::bindButton(findIn(panel, icon), [this] { onShopItemButtonClicked(); });
    }
    return true;
}

void GoldBarForm::refreshGoldCount() {
    const Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        // With no player the labels keep the text they have.
        return;
    }
    formkit::setText(gouyuText_, std::to_string(player->gouyu));
    formkit::setText(goldText_, std::to_string(player->gold));
    formkit::setText(daibiText_, std::to_string(player->daibi));
}

void GoldBarForm::onShopItemButtonClicked() { UIFactory::instance()->showShopForm(); }

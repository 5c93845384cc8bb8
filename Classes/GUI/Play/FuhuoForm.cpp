/*
 * Prices one paid revive when the screen is filled, then lets the player take it or leave the run.
 * initData stores the offer in price_ and the handlers read that stored result, not the table, so
 * the price shown is the one sent to the role service. Both handlers test closing_ first and
 * finish through closeThen, which sets it, so after one choice the other does nothing. A refusal
 * for lack of gouyu returns earlier and leaves the screen usable.
 */
#include "GUI/Play/FuhuoForm.h"

#include <utility>

#include "Common/QelFormat.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Log.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/GameText.h"
#include "GUI/MessageBox.h"
#include "GUI/Notifications.h"
#include "GUI/Play/PlayForm.h"
#include "GUI/UIFactory.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/IndexedValues.h"
#include "Logic/Laohun.h"
#include "Logic/NumberLists.h"
#include "Logic/Player.h"
#include "Logic/Role.h"

namespace {


engine::ui::Widget* findWidget(engine::Node* parent, const char* name) {
    return formkit::find<engine::ui::Widget>(parent, name, FuhuoForm::kLayout);
}

}  // namespace

FuhuoForm* UIFactory::showFuhuoForm() { return show<FuhuoForm>(); }

FuhuoForm::FuhuoForm() : BattleOverlayForm(kWindowId, kLayout) {}

std::vector<int> FuhuoForm::revivePrices() {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblCunzhang(), kPriceRow);
    std::vector<int> prices = logic::intList(config::readStr(row, cols::TblCunzhang::GouyuSum));
    if (prices.empty()) {
        QEL_LOGE("FuhuoForm: TblCunzhang row %d lists no revive prices; no paid revive is offered", kPriceRow);
    }
    return prices;
}

void FuhuoForm::initData() {
    const Player* const player = EntityMgr::currentPlayer();
    // With no current player the screen is priced as if no revive had been used.
    const int used = player != nullptr ? player->getBattle()->revivesUsed : 0;
    price_ = play::revivePrice(used, revivePrices());

    engine::Node* const frame = this->frame();
    formkit::setText(findWidget(frame, "Text_costvalue"), "x" + std::to_string(price_.price));
    engine::Node* const left = findWidget(frame, "Text_fuhuocount");
    // The label's own layout text is the pattern for the count, and the result overwrites it, so
    // it must be read before it is set.
    formkit::setText(left, qel::formatText(formkit::textOf(left), {price_.left}));

    reviveButton_ = findWidget(frame, "Button_fuhuo");
    giveUpButton_ = findWidget(frame, "Button_giveup");
    formkit::bindTap(reviveButton_, [this] { onHuifuButtonClicked(); });
    formkit::bindTap(giveUpButton_, [this] { onGiveupButtonClicked(); });
    if (!price_.offered && reviveButton_ != nullptr) {
        reviveButton_->setTouchEnabled(false);
        reviveButton_->setBright(false);
    }
    refreshLaohunEffect();
}

std::string FuhuoForm::soulStoneLine(int stone, int value, int unitSize) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblLaohunshi(), stone);
    // Multiplied as double so a large value cannot overflow int, then cut toward zero: value 7
    // with unit size 50 gives 3.5 and shows "+3".
    const long long bonus = static_cast<long long>(static_cast<double>(value) * unitSize / 100.0);
    std::string line = config::readStr(row, cols::TblLaohunshi::Name) + "+" + std::to_string(bonus);
    if (row != nullptr && value >= config::readInt(row, cols::TblLaohunshi::MaxValue)) {
        line += getTabText(textid::item22);
    }
    return line;
}

void FuhuoForm::refreshLaohunEffect() {
    const Player* const player = EntityMgr::currentPlayer();
    engine::Node* const panel = findWidget(frame(), "Image_laohunBg");
    if (player == nullptr || panel == nullptr) {
        return;
    }
    const std::vector<int> sizes = player->getLaohun()->unitSizes();
    // Stones count from 0 but their labels from 1, so stone 0 fills "Text_1".
    for (int stone = 0; stone < kSoulStoneTexts; ++stone) {
        engine::Node* const text = findWidget(panel, ("Text_" + std::to_string(stone + 1)).c_str());
        formkit::setText(text, soulStoneLine(stone, logic::valueAt(player->soulStones, stone), logic::valueAt(sizes, stone)));
    }
}

void FuhuoForm::onHuifuButtonClicked() {
    Player* const player = EntityMgr::currentPlayer();
    if (closing_ || player == nullptr) {
        return;
    }
    if (!price_.offered) {
        QEL_LOGW("FuhuoForm: no paid revive is left (%d used) or priced", price_.countAfter - 1);
        return;
    }
    // A balance equal to the price is enough. This path returns with closing_ still false, so the
    // player can tap again after a visit to the shop.
    if (price_.price > player->gouyu) {
        showMessageBoxID(textid::Dialog10, AlertHandler(this, &FuhuoForm::onContinueGameCallBack), MT_YESNO);
        return;
    }
    // countAfter already includes this revive, so it replaces the stored count instead of being
    // added to it.
    player->getBattle()->revivesUsed = price_.countAfter;
    player->getRole()->reqRoleBattleFuhuo(price_.countAfter, price_.price);
    if (reviveButton_ != nullptr) {
        reviveButton_->setTouchEnabled(false);
    }
    // The lambda captures nothing, so posting the revive does not depend on this form still being
    // alive.
    closeThen([] { notify::post(NOTIFY_HEROFUHUO); });
}

void FuhuoForm::onGiveupButtonClicked() {
    Player* const player = EntityMgr::currentPlayer();
    if (closing_ || player == nullptr) {
        return;
    }
    if (giveUpButton_ != nullptr) {
        giveUpButton_->setTouchEnabled(false);
    }
    // Runs before the closing starts, so the run is already given up when the defeat screen opens.
    PlayForm::giveUpLevel(*player);
    closeThen([] { UIFactory::instance()->showGameOverForm(false); });
}

void FuhuoForm::onContinueGameCallBack(MBCLICK_TYPE click, void*) {
    if (click != MBCLICK_YES) {
        return;
    }
    UIFactory::instance()->showShopForm();  // the revive screen stays open under it
}

void FuhuoForm::closeThen(std::function<void()> then) {
    closing_ = true;
    closeOverBattle(std::move(then));
}

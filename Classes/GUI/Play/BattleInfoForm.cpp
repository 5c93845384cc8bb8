/*
 * Builds the battle statistics screen from the current player's battle record and plays its
 * opening. init() finds the widgets, picks the banner texture, fills the panels and starts the
 * frame's pop-in; when that ends, onOpened() reveals the banner and plays the layout's timeline
 * once. The numbers are written once, in init(), so the record has to be complete before the
 * screen is shown.
 */
#include "GUI/Play/BattleInfoForm.h"

#include <cmath>
#include <limits>

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "Engine/UIImageView.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UITimeline.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/Notifications.h"
#include "GUI/UIFactory.h"
#include "Logic/BattleResultInfo.h"
#include "Logic/EntityMgr.h"
#include "Logic/Player.h"

namespace {


engine::ui::Widget* findWidget(engine::Node* parent, const char* name) {
    return formkit::find<engine::ui::Widget>(parent, name, BattleInfoForm::kLayout);
}

}  // namespace

BattleInfoForm* UIFactory::showBattleInfoForm(bool win) { return show<BattleInfoForm>(win); }

BattleInfoForm::BattleInfoForm(bool win) : Form(kWindowId), win_(win) {}

// Posted from the destructor rather than the close handler, so the notification goes out however
// the form is removed.
BattleInfoForm::~BattleInfoForm() { notify::post(NOTIFY_REFRESHTISHENGTIPS); }

bool BattleInfoForm::init() {
    engine::Node* const root = initWithLayout(kLayout);
    if (root == nullptr) {
        return false;
    }
    frame_ = findWidget(root, "Image_bg");
    formkit::scalePosition(frame_);
    banner_ = findWidget(frame_, "Image_result");
    // The banner gets its texture while hidden and stays hidden until onOpened(), so it does not
    // show during the pop-in.
    formkit::showNode(banner_, false);
    if (auto* const image = dynamic_cast<engine::ui::ImageView*>(banner_)) {
        image->loadTexture(win_ ? kWinBanner : kLoseBanner);
    }
    closer_ = findWidget(root, "Panel_close");
    if (closer_ != nullptr) {
        closer_->setScale(QEL_SCALE_X, QEL_SCALE_Y);
        closer_->setLocalZOrder(kCloseZ);
    }
    formkit::bindButton(closer_, [this] { onCloseButtonClicked(); });
    if (const Player* const player = EntityMgr::currentPlayer()) {
        fillPanels(*player->getBattleResultInfo());
    }
    // The callback holds a counted reference, so the form is still alive when the pop-in ends and
    // onOpened() runs.
    engine::RefPtr<BattleInfoForm> self(this);
    qel::QelActions::BulgeNode(frame_, 0.f, 1.0f, engine::CallFunc::create([self] { self->onOpened(); }));
    return true;
}

void BattleInfoForm::onOpened() {
    formkit::showNode(banner_, true);
    engine::ui::Timeline* const timeline = engine::ui::LayoutLoader::createTimeline(kLayout);
    if (timeline == nullptr) {
        QEL_LOGE("%s: no timeline", kLayout);
        return;
    }
    getRootNode()->runAction(timeline);
    timeline->play(kTimeline, false);
}

std::string BattleInfoForm::damageText(float value) {
    // NaN has no integer value and casting it is undefined, so it is shown as zero.
    if (std::isnan(value)) {
        return "0";
    }
    const double truncated = std::trunc(static_cast<double>(value));
    // The largest long long, 2^63 - 1, rounds up to 2^63 as a double, which no longer fits the
    // type. Hence the comparison with >=: values at or beyond the limit, infinities included, are
    // clamped before the cast. Ordinary values just lose their fraction: 12.9 gives "12" and -3.7
    // gives "-3".
    constexpr double kMost = static_cast<double>(std::numeric_limits<long long>::max());
    if (truncated >= kMost || truncated <= -kMost) {
        return std::to_string(truncated >= kMost ? std::numeric_limits<long long>::max()
                                                 : -std::numeric_limits<long long>::max());
    }
    return std::to_string(static_cast<long long>(truncated));
}

void BattleInfoForm::fillValues(engine::Node* panel, const std::vector<float>& values) {
    for (int i = 0; i < BattleResultInfo::kDamageTypes; ++i) {
        // A list shorter than the number of damage types shows 0 in the remaining fields, so no
        // layout placeholder is left there.
        const float value = static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0f;
        formkit::setText(findWidget(panel, ("Text_value_" + std::to_string(i + 1)).c_str()), damageText(value));
    }
}

void BattleInfoForm::fillPanels(const BattleResultInfo& record) {
    engine::Node* const hero = findWidget(frame_, "Panel_hero");
    if (const Player* const player = EntityMgr::currentPlayer()) {
        formkit::setText(findWidget(hero, "Text_name"), player->nickname);
    }
    fillValues(findWidget(hero, "Panel_hurt"), record.damageDealt);
    fillValues(findWidget(hero, "Panel_hurt_by"), record.damageTaken);
    // -1 means no elite or boss took part; the boss panel then stays as the layout has it.
    if (record.bossSkinId == -1) {
        return;
    }
    engine::Node* const boss = findWidget(frame_, "Panel_boss");
    const rapidjson::Value* const skin =
        ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblMonsterSkin(), record.bossSkinId);
    // A missing skin row costs only the name and icon; the boss's numbers below are still filled.
    if (skin == nullptr) {
        QEL_LOGE("BattleInfoForm: no monster skin %d for the boss panel", record.bossSkinId);
    } else {
        formkit::setText(findWidget(boss, "Text_name"), config::readStr(skin, cols::TblMonsterSkin::Name));
        if (auto* const icon = formkit::find<engine::ui::ImageView>(boss, "Image_icon", kLayout)) {
            icon->loadTexture(config::readStr(skin, cols::TblMonsterSkin::IconImg));
        }
    }
    // The record is kept from the hero's side, so the two lists swap places here: what the hero
    // took from elites is what the boss dealt.
    fillValues(findWidget(boss, "Panel_hurt"), record.damageTakenFromElites);
    fillValues(findWidget(boss, "Panel_hurt_by"), record.damageDealtToElites);
}

void BattleInfoForm::onCloseButtonClicked() {
    // Further taps are blocked while the screen closes, so closing is not started twice.
    if (closer_ != nullptr) {
        closer_->setTouchEnabled(false);
    }
    formkit::closeScreen(this, frame_);
}

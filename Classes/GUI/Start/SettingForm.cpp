/*
 * Runs the settings screen: the sound switches and the redemption of gift codes. A code is
 * filtered while it is typed, and a full one enables the submit button; the request's answer comes
 * back through request_ to receiveGifsCallback, and onAchieve puts the rewards into the bags
 * before it shows them as icons in the success panel. The request object is separate from the
 * form, so an accepted code still yields its rewards after the screen has closed. Widgets are
 * looked up once in initData, and most may be null if the layout lacks them.
 */
#include "GUI/Start/SettingForm.h"

#include <cctype>
#include <string>
#include <utility>

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Log.h"
#include "Engine/UIHelper.h"
#include "Engine/UIImageView.h"
#include "Engine/UIScrollView.h"
#include "Engine/UIText.h"
#include "Engine/UITextField.h"
#include "Engine/UIWidget.h"
#include "GUI/FormKit.h"
#include "GUI/GameText.h"
#include "GUI/Start/GiftRewards.h"
#include "GUI/MessageBox.h"
#include "Logic/Activation.h"
#include "Logic/Bag.h"
#include "Logic/Currency.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/Login.h"
#include "Logic/Player.h"
#include "Net/HttpProxy.h"
#include "SDK/SDKMgr.h"
#include "GUI/UIFactory.h"

namespace {

// One opener serves every SettingForm. It is created on first use and stays empty until
// setItemDetailsOpener fills it.
SettingForm::ItemDetailsOpener& itemDetailsOpener() {
    static SettingForm::ItemDetailsOpener opener;
    return opener;
}


// Pops a panel of the screen out, then hides it and the layer behind it.
void closePanel(engine::Node* panel, engine::Node* behind) {
    // Both nodes are hidden only in the end callback, as hiding them at once would cut off the
    // animation. The callback holds plain pointers, so the nodes have to live until it has run.
    qel::QelActions::BulgeNodeReverse(panel, 0.f, 1.0f, engine::CallFunc::create([panel, behind] {
        formkit::showNode(panel, false);
        formkit::showNode(behind, false);
    }));
}

// The named widget below `parent`; null (logged) when the layout has none.
engine::ui::Widget* findWidget(engine::Node* parent, const char* name) {
    return formkit::find<engine::ui::Widget>(parent, name, SettingForm::kLayout);
}

using formkit::bindTap;
using formkit::scalePosition;
using formkit::setText;
using formkit::showNode;

// The cast is needed because isalnum is undefined for negative values, which a plain char can
// hold. The limit of 0x80 drops every byte of a multi-byte UTF-8 character whatever the locale:
// 0xC3 0xA9 loses both bytes.
bool isCodeCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x80 && std::isalnum(u) != 0;
}

// The bases shift plain and star items into tag ranges of their own: id 7 becomes 7 plus the base
// of its kind, while other kinds keep 7.
int iconTag(const logic::Reward& reward) {
    switch (reward.type) {
        case logic::kItemPlain: return reward.id + SettingForm::kItemIconTagBase;
        case logic::kItemStar: return reward.id + SettingForm::kStarIconTagBase;
        default: return reward.id;
    }
}

// Puts the rewards of a gifts text into the bags and reports them; what was granted (nothing
// when nothing could be read).
std::vector<logic::Reward> grantGifts(const std::vector<logic::Reward>& rewards) {
    Player* const player = EntityMgr::currentPlayer();
    if (rewards.empty() || player == nullptr) {
        QEL_LOGE("SettingForm: an accepted gift code came with no readable rewards; nothing granted");
        return {};
    }
    // Hands back what was granted and not what was read, so the icons built from it match the
    // bags.
    return player->getActivation()->saveGifts(rewards).granted;
}

}  // namespace

// The target of the HTTP callback in place of the form. It is reference counted and may outlive
// the form; once detach has cleared form_, an answer is dealt with here and does not touch the
// screen.
class SettingForm::GiftRequest : public engine::Ref {
public:
    explicit GiftRequest(SettingForm* form) : form_(form) {}
    void detach() { form_ = nullptr; }
    void onAnswer(bool ok, rapidjson::Value& answer, void* userData) {
        if (form_ != nullptr) {
            form_->receiveGifsCallback(ok, answer, userData);
            return;
        }
        // An answer without a readable code counts as -1 and so as a refusal.
        const int code = net::jsonInt(answer, "code", -1);
        QEL_LOGW("SettingForm: the gift answer (%d) came after the screen closed", code);
        if (code == 0) {
            // The code has been accepted, so the rewards are granted even though no panel is left
            // to show them.
            grantGifts(gift::readGiftRewards(net::jsonText(answer, "gifts")));
        }
    }

private:
    // Not owned, and null from detach on.
    SettingForm* form_;
};

void SettingForm::setItemDetailsOpener(ItemDetailsOpener opener) { itemDetailsOpener() = std::move(opener); }

// The new request starts with one reference, which belongs to the form until the destructor
// releases it.
SettingForm::SettingForm() : Form(kWindowId), request_(new GiftRequest(this)) {}

SettingForm::~SettingForm() {
    // Detached before the release, because another holder may keep the request alive beyond this
    // form.
    request_->detach();
    request_->release();
}

// Cuts the link as soon as the screen is left, which can be earlier than its destruction. Nothing
// attaches it again, so a form that has exited receives no further answers. The destructor's
// second detach only sets null again.
void SettingForm::onExit() {
    request_->detach();
    Form::onExit();
}

bool SettingForm::init() {
    if (!Form::init()) {
        return false;
    }
    engine::Node* const root = loadLayout(kLayout);
    if (root == nullptr) {
        return false;
    }
    root->setLocalZOrder(1);
    initData();
    // Has to follow initData, which fills background_.
    qel::QelActions::BulgeNode(background_, 0.f, 1.0f);
    return true;
}

// --- setup ----------------------------------------------------------------------------------

void SettingForm::initData() {
    // The background comes first, since the switches and buttons are searched below it. The gift
    // and success panels are looked up from the root.
    engine::Node* const root = getRootNode();
    background_ = findWidget(root, "Image_bg");
    scalePosition(background_);
    initSwitches();

    giftButton_ = findWidget(background_, "Button_gift");
    bindTap(giftButton_, [this] { onGiftButtonClicked(); });
    setText(findWidget(background_, "Text_version"), SDKMgr::instance()->GetVersion());
    engine::ui::Widget* const returnButton = findWidget(background_, "Button_return");
    bindTap(returnButton, [this] { onCloseButtonClicked(); });

    initGiftPanel();
    initSuccessPanel();
}

void SettingForm::initSwitches() {
    // The order is music off, music on, sound off, sound on. All four callbacks have the same
    // shape, so a swapped pair would still compile.
    switches_.bind(background_, kLayout, [this] { onMusicOffButtonClicked(); }, [this] { onMusicOnButtonClicked(); },
                   [this] { onSoundOffButtonClicked(); }, [this] { onSoundOnButtonClicked(); });
}

void SettingForm::initGiftPanel() {
    engine::Node* const root = getRootNode();
    giftCatcher_ = findWidget(root, "Panel_closegift");
    successDim_ = findWidget(root, "Panel_geceng");
    giftPanel_ = findWidget(root, "Image_gift_bg");
    showNode(giftCatcher_, false);
    showNode(successDim_, false);
    showNode(giftPanel_, false);
    bindTap(giftCatcher_, [this] { onGiftCloseButtonClicked(); });

    // A widget of another type under this name gives null, and the code field is then treated as
    // missing.
    codeField_ = dynamic_cast<engine::ui::TextField*>(findWidget(giftPanel_, "TextField_command"));
    if (codeField_ != nullptr) {
        codeField_->addEventListener(
            [this](engine::Ref* sender, engine::ui::TextFieldEventType event) { miMaTextfieldEvent(sender, event); });
    }
    cursor_ = findWidget(giftPanel_, "Image_guangbiao");
    if (cursor_ != nullptr) {
        // The blinking runs on while the cursor is hidden. It changes opacity only, so showing and
        // hiding the cursor needs no new action.
        cursor_->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeIn::create(kCursorBlinkSeconds), engine::FadeOut::create(kCursorBlinkSeconds))));
        cursor_->setVisible(false);
        placeCursor();
    }
    errorTip_ = dynamic_cast<engine::ui::Text*>(findWidget(giftPanel_, "Text_errorTip"));
    showNode(errorTip_, false);
    submitButton_ = findWidget(giftPanel_, "Button_ok");
    bindTap(submitButton_, [this] { onLingquButtonClicked(); });
    // The field starts without a typed code; onCodeEdited switches the button on.
    setSubmitEnabled(false);
}

void SettingForm::initSuccessPanel() {
    successPanel_ = findWidget(getRootNode(), "Image_success_bg");
    scalePosition(successPanel_);
    showNode(successPanel_, false);
    // Both panels have a "Button_ok", so the search must start at the panel and not at the root.
    bindTap(findWidget(successPanel_, "Button_ok"), [this] { onSuccessCloseButtonClicked(); });
    scrollView_ = dynamic_cast<engine::ui::ScrollView*>(findWidget(successPanel_, "ScrollView_1"));
    iconTemplate_ = findWidget(successPanel_, "Image_gift_temp");
    showNode(iconTemplate_, false);
    if (scrollView_ != nullptr && iconTemplate_ != nullptr && iconTemplate_->getParent() != nullptr) {
        // The icons become children of the scroll view, but the template lies in another parent,
        // so its position goes through world space. Unscaled example: (30, 40) in a parent at
        // (100, 200) is (130, 240) in the world, and (20, 90) in a scroll view whose origin is at
        // (110, 150).
        const engine::Vec2 world = iconTemplate_->getParent()->convertToWorldSpace(iconTemplate_->getPosition());
        iconStart_ = scrollView_->convertToNodeSpace(world);
    }
    lastIconPos_ = iconStart_;
}

// --- switches -------------------------------------------------------------------------------

void SettingForm::onMusicOffButtonClicked() { switches_.turn(SoundSwitches::Kind::Music, true); }

// The flag runs against the name of the button: the Off handlers pass true and the On handlers
// false, for music and sound alike.
void SettingForm::onMusicOnButtonClicked() { switches_.turn(SoundSwitches::Kind::Music, false); }

void SettingForm::onSoundOffButtonClicked() { switches_.turn(SoundSwitches::Kind::Sound, true); }

void SettingForm::onSoundOnButtonClicked() { switches_.turn(SoundSwitches::Kind::Sound, false); }

// --- gift panel -----------------------------------------------------------------------------

void SettingForm::onGiftButtonClicked() {
    if (giftPanel_ == nullptr) {
        return;
    }
    if (giftButton_ != nullptr) {
        // Off while the panel pops in, so that a second tap cannot start the animation again; the
        // end callback switches it back on.
        giftButton_->setEnabled(false);
    }
    giftPanel_->setVisible(true);
    showNode(giftCatcher_, true);
    engine::ui::Widget* const giftButton = giftButton_;
    qel::QelActions::BulgeNode(giftPanel_, 0.f, 1.0f, engine::CallFunc::create([giftButton] {
        if (giftButton != nullptr) {
            giftButton->setEnabled(true);
        }
    }));
}

void SettingForm::onGiftCloseButtonClicked() {
    if (giftPanel_ == nullptr) {
        return;
    }
    if (codeField_ != nullptr) {
        // Ends text input before the panel goes, so the keyboard does not stay open for a hidden
        // field.
        codeField_->detachWithIME();
    }
    closePanel(giftPanel_, giftCatcher_);
}

void SettingForm::miMaTextfieldEvent(engine::Ref*, engine::ui::TextFieldEventType event) {
    if (codeField_ == nullptr) {
        return;
    }
    switch (event) {
        case engine::ui::TextFieldEventType::AttachWithIME:
            // Going back to the field after an error clears the rejected code along with its
            // message. Without a visible error the text stays, so a half-typed code survives a
            // change of focus.
            if (errorTip_ != nullptr && errorTip_->isVisible()) {
                codeField_->setString("");
                errorTip_->setVisible(false);
            }
            placeCursor();
            showNode(cursor_, true);
            return;
        case engine::ui::TextFieldEventType::DetachWithIME:
            showNode(cursor_, false);
            return;
        case engine::ui::TextFieldEventType::InsertText:
        case engine::ui::TextFieldEventType::DeleteBackward:
            onCodeEdited();
            return;
    }
}

// Reached only from miMaTextfieldEvent, which has already tested codeField_. Removes what
// isCodeCharacter rejects, so a pasted "AB-1 2" becomes "AB12".
void SettingForm::onCodeEdited() {
    const std::string code = codeField_->getString();
    std::string kept;
    for (const char c : code) {
        if (isCodeCharacter(c)) {
            kept.push_back(c);
        }
    }
    // Written back only when something was dropped, and before the length is measured, so rejected
    // characters do not count towards a full code.
    if (kept != code) {
        codeField_->setString(kept);
    }
    placeCursor();
    // A field without a maximum length in the layout needs at least one character.
    const int needed = codeField_->getMaxLength() > 0 ? codeField_->getMaxLength() : 1;
    // With a maximum length of 8, seven characters leave the button off and the eighth turns it
    // on.
    setSubmitEnabled(static_cast<int>(codeField_->getStringLength()) >= needed);
}

void SettingForm::placeCursor() {
    if (cursor_ == nullptr || codeField_ == nullptr) {
        return;
    }
    // An empty field counts as width 0 whatever its content size. With x 200, anchor 0.5 and width
    // 100 the left edge is 150, so the cursor stands at 250 plus the gap after text and at 150
    // plus the gap when the field is empty.
    const float textWidth = codeField_->getString().empty() ? 0.f : codeField_->getContentSize().width;
    const float left = codeField_->getPositionX() - codeField_->getAnchorPoint().x * codeField_->getContentSize().width;
    cursor_->setPositionX(left + textWidth + kCursorGap);
}

void SettingForm::setSubmitEnabled(bool enabled) {
    if (submitButton_ != nullptr) {
        // The first call decides whether the button reacts, the second how it looks; both are kept
        // in step.
        submitButton_->setEnabled(enabled);
        submitButton_->setBright(enabled);
    }
}

void SettingForm::showError(const std::string& text) {
    if (errorTip_ != nullptr) {
        errorTip_->setString(text);
        errorTip_->setVisible(true);
    }
}

// --- redemption -----------------------------------------------------------------------------

std::map<std::string, std::string> SettingForm::giftRequestParameters(const Player& player, const std::string& code) {
    // Missing login or battle data gives empty strings or 0, so the request has the same six keys
    // in every case. Mind the names: "level" carries the passed chapter and "grade" the player's
    // level.
    const Login* const login = player.getLogin();
    const Battle* const battle = player.getBattle();
    return {
        {"id", "gifts"},
        {"channel", login != nullptr ? login->getChannelName() : std::string()},
        {"userId", login != nullptr ? login->getUserId() : std::string()},
        {"level", std::to_string(battle != nullptr ? battle->getPassGameChapter() : 0)},
        {"grade", std::to_string(player.level)},
        {"code", code},
    };
}

// Codes other than 1, 2 and 4 share the default text. That includes -1, which stands for an answer
// without a code and is also passed by onAchieve when nothing was granted.
const char* SettingForm::refusalTextId(int code) {
    switch (code) {
        case 1: return textid::item84;
        case 2: return textid::item86;
        case 4: return textid::item85;
        default: return textid::item83;
    }
}

void SettingForm::onLingquButtonClicked() {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr || codeField_ == nullptr) {
        QEL_LOGE("SettingForm: no player model; the gift code is not sent");
        return;
    }
    const Bag* const bag = player->getBag();
    // What a code brings is known only from the answer, so all three bags need room before it is
    // sent.
    if (bag->isCommonBagFull()) {
        showMessageBoxID(textid::Dialog39);
        return;
    }
    if (bag->isXingzhouBagFull()) {
        showMessageBoxID(textid::Dialog43);
        return;
    }
    if (bag->isSZBagFull()) {
        showMessageBoxID(textid::Dialog40);
        return;
    }
    showNode(cursor_, false);
    // Off while the answer is pending, so the same code is not sent twice.
    setSubmitEnabled(false);
    // The target is request_ and not the form. The cast to the general callback type holds only
    // because request_ really is a GiftRequest.
    net::HttpProxy::instance()->sendRequest(net::kRequestLogin, request_,
                                            static_cast<net::HttpCallback>(&GiftRequest::onAnswer),
                                            giftRequestParameters(*player, codeField_->getString()), 0);
}

// The success flag is not read: a failed request whose answer has no code gives -1 and takes the
// refusal branch.
void SettingForm::receiveGifsCallback(bool, rapidjson::Value& answer, void*) {
    const int code = net::jsonInt(answer, "code", -1);
    if (code != 0) {
        QEL_LOGI("SettingForm: the gift code was refused (%d)", code);
        setSubmitEnabled(false);
        showError(getTabText(refusalTextId(code)));
        return;
    }
    showNode(errorTip_, false);
    showNode(cursor_, true);
    setSubmitEnabled(true);
    onAchieve(net::jsonText(answer, "gifts"));
}

void SettingForm::onAchieve(const std::string& gifts) {
    // Granting comes before any display, so the rewards are in the bags even if no icon can be
    // built for them.
    const std::vector<logic::Reward> rewards = grantGifts(gift::readGiftRewards(gifts));
    if (rewards.empty()) {
        showError(getTabText(refusalTextId(-1)));
        return;
    }
    clearIcons();
    std::vector<engine::ui::Widget*> icons;
    for (std::size_t k = 0; k < rewards.size(); ++k) {
        // Rewards without an icon leave no gap. If the second of three is passed over, the others
        // keep tags 0 and 2 but take the first two places.
        if (engine::ui::Widget* const icon = addIcon(static_cast<int>(k), rewards[k])) {
            icons.push_back(icon);
        }
    }
    layoutIcons(icons);

    showNode(giftPanel_, false);
    showNode(giftCatcher_, false);
    showNode(successPanel_, true);
    showNode(successDim_, true);
    qel::QelActions::BulgeNode(successPanel_, 0.f, 1.0f);
}

// --- reward icons ---------------------------------------------------------------------------

void SettingForm::clearIcons() {
    if (scrollView_ != nullptr) {
        scrollView_->removeAllChildren();
    }
    // Reset together with the children, or the new icons would be placed after the slots of the
    // old ones.
    iconCount_ = 0;
    lastIconPos_ = iconStart_;
}

engine::ui::Widget* SettingForm::addIcon(int k, const logic::Reward& reward) {
    if (scrollView_ == nullptr || iconTemplate_ == nullptr || reward.count <= 0) {
        return nullptr;
    }
    // Currencies are let through without an item row; any other kind needs one, and a reward
    // lacking it gets no icon.
    if (!logic::isCurrencyItemType(reward.type) && logic::itemRowOf(reward.type, reward.id) == nullptr) {
        return nullptr;
    }
    engine::ui::Widget* const copy = iconTemplate_->clone();
    if (copy == nullptr) {
        return nullptr;
    }
    // The template is hidden and the copy takes that over.
    copy->setVisible(true);
    copy->setTag(k);
    if (engine::ui::ImageView* const icon = formkit::dressRewardCell(copy, reward, kLayout)) {
        icon->setTag(iconTag(reward));
        // The reward is captured by value, because the list it comes from is gone by the time of a
        // tap.
        bindTap(icon, [this, reward] { onJieShaoButtonClicked(reward); });
    }
    scrollView_->addChild(copy);
    return copy;
}

void SettingForm::layoutIcons(const std::vector<engine::ui::Widget*>& icons) {
    if (scrollView_ == nullptr || iconTemplate_ == nullptr) {
        return;
    }
    const engine::Size iconSize = iconTemplate_->getContentSize();
    const engine::Size viewSize = scrollView_->getContentSize();
    // The area's height has to be known before any icon is placed, since getItemPos measures from
    // iconTop_.
    iconTop_ = gift::iconAreaTop(static_cast<int>(icons.size()), iconSize.height, viewSize.height);
    scrollView_->setInnerContainerSize(engine::Size(viewSize.width, iconTop_));
    scrollView_->jumpToTop();
    for (engine::ui::Widget* const icon : icons) {
        icon->setPosition(getItemPos());
    }
}

// Not a plain getter: each call hands out the next slot and moves the count on, so it must run
// exactly once per icon, after clearIcons and once iconTop_ is set.
engine::Vec2 SettingForm::getItemPos() {
    const engine::Size iconSize = iconTemplate_ != nullptr ? iconTemplate_->getContentSize() : engine::Size();
    lastIconPos_ = gift::iconPosition(iconCount_, iconStart_, iconSize, iconTop_);
    ++iconCount_;
    return lastIconPos_;
}

void SettingForm::onJieShaoButtonClicked(const logic::Reward& reward) {
    Player* const player = EntityMgr::currentPlayer();
    if (player == nullptr) {
        return;
    }
    logic::BagItemPtr item = player->getBag()->createBagItem(reward.type, reward.id, 1, 0, 0);
    if (item == nullptr) {
        return;
    }
    // The item exists only for the details screen and is not put into a bag here. Its prefix and
    // extra values are emptied so that none are shown as part of the reward.
    item->prefix_ids.clear();
    item->prefix_values.clear();
    item->extra_values.clear();
    if (!itemDetailsOpener()) {
        QEL_LOGW("SettingForm: the item details screen is not available; reward %d of kind %d not shown", reward.id,
                 reward.type);
        return;
    }
    itemDetailsOpener()(kItemPropertyMode, *item);
}

// --- closing --------------------------------------------------------------------------------

void SettingForm::onSuccessCloseButtonClicked() {
    closePanel(successPanel_, successDim_);
}

void SettingForm::onCloseButtonClicked() {
    // initData does not keep this button, so it is looked up again. It stops taking touches so
    // that a second tap cannot start the closing twice.
    if (engine::ui::Widget* const returnButton = findWidget(background_, "Button_return")) {
        returnButton->setTouchEnabled(false);
    }
    formkit::closeScreen(this, background_);
}

SettingForm* UIFactory::showSettingForm() { return show<SettingForm>(); }

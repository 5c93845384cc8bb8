// The settings screen (`WINDOW_SETTING`): the music and sound-effect switches, the app version, and the
// redemption of gift codes. The player types a code of the field's full length (letters and
// digits only), the screen checks that the bags have room and posts it to the login web service
// ("gifts"); the web service uses a valid code up, so its rewards are put into the bags by the
// what-fits rule (currencies always, the items that fit, the player told the rest), reported to
// the game server by the gift-code service, and what was granted shows on the reward panel. A refused code shows its reason under the field; the submit button stays off
// until the code is edited. Transport failures and unreadable answers are the HTTP proxy's
// message boxes. The code is never logged.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GUI/Form.h"
#include "GUI/SoundSwitches.h"
#include "Logic/Bag.h"

class Player;

namespace engine {
namespace ui {
class ImageView;
class ScrollView;
class Text;
class TextField;
class Widget;
enum class TextFieldEventType;
}  // namespace ui
}  // namespace engine

class SettingForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_SETTING;
    static constexpr const char* kLayout = "uisetting.csb";
    static constexpr float kCursorGap = 4.f;
    static constexpr float kCursorBlinkSeconds = 0.5f;
    // Tag offsets of the reward icons by kind (equipment: the id itself). The tags only mark the
    // icons; a tap reads the reward the icon was made for, so ids of any size are shown right.
    static constexpr int kItemIconTagBase = 10000;
    static constexpr int kStarIconTagBase = 40000;
    // The item-details screen's mode for a reward shown from here.
    static constexpr int kItemPropertyMode = 11;

    // Opens the item details of a display item; the item-details screen installs it (until then a
    // tap on a reward icon is logged and does nothing).
    using ItemDetailsOpener = std::function<void(int mode, const obj_bag_item& item)>;
    static void setItemDetailsOpener(ItemDetailsOpener opener);

    SettingForm();
    ~SettingForm() override;
    bool init() override;
    void onExit() override;

    // The members of the gift-code request for a typed code.
    static std::map<std::string, std::string> giftRequestParameters(const Player& player, const std::string& code);
    // The `TabText` id of the refusal text of an answer's "code".
    static const char* refusalTextId(int code);

    // --- handlers (touch ended) ---
    void onMusicOffButtonClicked();
    void onMusicOnButtonClicked();
    void onSoundOffButtonClicked();
    void onSoundOnButtonClicked();
    void onGiftButtonClicked();
    void onGiftCloseButtonClicked();
    void onLingquButtonClicked();
    void onSuccessCloseButtonClicked();
    void onCloseButtonClicked();
    // A reward icon: the item details of a display item of the reward's kind and id.
    void onJieShaoButtonClicked(const logic::Reward& reward);

    void miMaTextfieldEvent(engine::Ref* sender, engine::ui::TextFieldEventType event);
    // The web service's answer to the gift request.
    void receiveGifsCallback(bool ok, rapidjson::Value& answer, void* userData);
    // Grants and shows the rewards of a gifts text.
    void onAchieve(const std::string& gifts);
    // The centre of the next reward icon in the scroll view.
    engine::Vec2 getItemPos();

    int getIconCount() const { return iconCount_; }

private:
    // The receiver of the gift request's answer. The HTTP proxy keeps the target of its last
    // request for a retry, so the screen is not that target: it would outlive its closing and hold
    // its window id. The receiver forwards the answer while the screen is open; an answer that arrives
    // after the screen closed still grants a valid code's rewards (the code is used up).
    class GiftRequest;

    void initData();
    void initSwitches();
    void initGiftPanel();
    void initSuccessPanel();

    // The code field changed: the cursor follows the text, the submit button the length.
    void onCodeEdited();
    void placeCursor();
    void setSubmitEnabled(bool enabled);
    void showError(const std::string& text);

    // Reward icons.
    void clearIcons();
    // A copy of the template for reward k, added to the scroll view; null when the reward is not
    // shown (an item id no table holds).
    engine::ui::Widget* addIcon(int k, const logic::Reward& reward);
    void layoutIcons(const std::vector<engine::ui::Widget*>& icons);

    engine::ui::Widget* background_ = nullptr;  // "Image_bg"
    SoundSwitches switches_;
    engine::ui::Widget* giftButton_ = nullptr;
    engine::ui::Widget* giftPanel_ = nullptr;  // "Image_gift_bg"
    engine::ui::TextField* codeField_ = nullptr;
    engine::Node* cursor_ = nullptr;  // "Image_guangbiao"
    engine::ui::Widget* submitButton_ = nullptr;
    engine::ui::Widget* successPanel_ = nullptr;  // "Image_success_bg"
    engine::ui::Widget* giftCatcher_ = nullptr;   // "Panel_closegift"
    engine::ui::Widget* successDim_ = nullptr;    // "Panel_geceng"
    engine::ui::Widget* iconTemplate_ = nullptr;  // "Image_gift_temp"
    engine::ui::ScrollView* scrollView_ = nullptr;
    int iconCount_ = 0;
    engine::Vec2 iconStart_;
    float iconTop_ = 0.f;
    engine::Vec2 lastIconPos_;
    engine::ui::Text* errorTip_ = nullptr;
    GiftRequest* request_ = nullptr;  // retained; detached when the screen leaves
};

// The chest screen (`WINDOW_OPEN_BOX`). Success mode follows a victory's chest pick: it stores
// the chapter-clear rewards in the main chapters (through the battle service), shows the rewards
// of the level just cleared, and then leaves the battle for the rest stop, the town or the
// martial-trial lobby. Stored mode is opened from the rest stop and the town: it opens the stored
// good chests and then the common ones one after another, each granted by the bag's what-fits
// rule and saved through the role service, and closes when none is left or the common bag is
// full (the remaining chests stay stored). A chest shows at most twelve gifts, the number of gift
// layouts; the rest of a larger chest is still granted. The screen takes no taps.
#pragma once

#include <string>
#include <vector>

#include "GUI/Form.h"
#include "Net/NetRecords.h"

class mySpine;

namespace engine {
class Node;
namespace ui {
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

class OpenBoxForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_OPEN_BOX;
    static constexpr const char* kLayout = "uiJiesuan.csb";
    static constexpr const char* kChestJson = "res/spine/baoxiang.json";
    static constexpr const char* kChestAtlas = "res/spine/baoxiang.atlas";
    static constexpr int kGiftLayouts = 12;
    static constexpr int kOpenTrack = 10;
    static constexpr float kAppearSeconds = 1.0f;
    static constexpr float kCloseSeconds = 1.5f;
    static constexpr float kGiftStagger = 0.02f;
    static constexpr float kGiftFlySeconds = 0.2f;
    static constexpr float kOpenSecondsWithoutChest = 0.8f;
    // Child tags on a gift image, so that a slot is cleared before it is reused.
    static constexpr int kCountTag = 10000;
    static constexpr int kNameTag = 20000;
    static constexpr int kQualityTag = 30000;
    static constexpr int kStarTag = 50000;
    static constexpr int kLevelTag = 50001;

    explicit OpenBoxForm(bool success);
    bool init() override;

    void initData();
    void delayOpenBox(float dt);
    void delayOpenSuccessBox(float dt);
    // Opens the last stored chest of the good (or common) list.
    void calcGiftFunc(bool good);
    void calcCopySuccessGiftFunc();
    // Draws one reward {type, id, count} into the next slot of the layout.
    void saveThingInfo(const std::vector<int>& values, engine::Node* layout);
    void showCopyEquipInfo(engine::Node* layout);
    void playGiftAni();
    void hideGiftIconImg();

    // The gift layout "Panel_" + n for a chest of n rewards: n held to 1..12; null for none.
    engine::Node* giftLayout(int rewards) const;
    // The layout's gift images that show a gift now.
    int giftsShown() const { return giftsShown_; }
    int giftsInOpening() const { return giftsInOpening_; }
    int goodChestsLeft() const { return goodLeft_; }
    int commonChestsLeft() const { return commonLeft_; }
    bool isSuccessMode() const { return success_; }

private:
    void onChestAnimationComplete(int track);
    void endOpeningWithoutChest();
    void playAppear();
    void writeCounter();
    void closeLater();
    void leaveBattleLater();
    engine::Node* nextSlot(engine::Node* layout);
    void drawGold(engine::Node* slot, int amount);
    void drawItem(engine::Node* slot, int type, int id, int count);
    void drawEquip(engine::Node* slot, const obj_bag_item& item);
    void addLabel(engine::Node* slot, const std::string& text, const engine::Vec2& at, int tag, int quality);
    void addQualityDecoration(engine::Node* slot, int quality);

    // Members in the order the screen's record lists them.
    int giftsShown_ = 0;
    engine::ui::Text* textTemplate_ = nullptr;   // "Text_temp"
    mySpine* chest_ = nullptr;
    engine::ui::Widget* chestPanel_ = nullptr;   // "Panel_pos"
    int goodLeft_ = 0;
    int commonLeft_ = 0;
    const bool success_;
    int giftsInOpening_ = 0;
    engine::ui::Text* counter_ = nullptr;        // "Text_boxcount"
    bool finished_ = false;
};

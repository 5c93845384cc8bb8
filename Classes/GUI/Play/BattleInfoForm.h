// The battle statistics screen (`WINDOW_BATTLE_INFO`), opened above the result screen: the
// victory or defeat banner, the damage the hero dealt and took by damage type, and, when an elite
// or a boss took part, its name, icon and the damage it dealt and took, all read from the battle's
// damage record (`BattleResultInfo`) as they are, each value truncated to an integer. Its going
// posts "NOTIFY_REFRESHTISHENGTIPS" so the screens that show upgrade hints refresh them.
#pragma once

#include <string>
#include <vector>

#include "GUI/Form.h"

class BattleResultInfo;

namespace engine {
namespace ui {
class Widget;
}
}  // namespace engine

class BattleInfoForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_BATTLE_INFO;
    static constexpr const char* kLayout = "uibattleInfo.csb";
    static constexpr const char* kWinBanner = "res/zhandou/zhandouxinxi_wansheng.png";
    static constexpr const char* kLoseBanner = "res/zhandou/zhandouxinxi_baibei.png";
    static constexpr const char* kTimeline = "animation0";
    static constexpr int kCloseZ = 10;

    explicit BattleInfoForm(bool win);
    ~BattleInfoForm() override;
    bool init() override;

    void onCloseButtonClicked();

    // A damage value as shown: the float truncated toward zero, in decimal.
    static std::string damageText(float value);

private:
    void fillPanels(const BattleResultInfo& record);
    // "Text_value_1".."5" of `panel` from the five values.
    void fillValues(engine::Node* panel, const std::vector<float>& values);
    void onOpened();

    const bool win_;
    engine::ui::Widget* frame_ = nullptr;   // "Image_bg"
    engine::ui::Widget* banner_ = nullptr;  // "Image_result"
    engine::ui::Widget* closer_ = nullptr;  // "Panel_close"
};

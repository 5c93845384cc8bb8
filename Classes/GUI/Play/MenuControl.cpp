#include "GUI/Play/MenuControl.h"

#include "Engine/Log.h"

MenuControl::MenuControl() = default;
MenuControl::~MenuControl() = default;

MenuControl* MenuControl::create() {
    MenuControl* const menu = new MenuControl();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool MenuControl::init() { return BaseControl::init(); }

void MenuControl::setBloodStatus(float) {}
void MenuControl::addAngryValue(float) {}
void MenuControl::refreshAngryValue() {}
float MenuControl::calcTotalNuqiValue() const { return 0.f; }
void MenuControl::refreshTotalNuqiValue() {}
void MenuControl::updateLevelLoadingBar() {}
void MenuControl::setCookStatus(bool) {}
void MenuControl::onCookLogic() {}
void MenuControl::refreshSkillStatus() {}
void MenuControl::refreshHeroLevel() {}
void MenuControl::initSkillSlot() {}
void MenuControl::onJinengButtonClicked(int) {}
void MenuControl::releaseSkill(int) {}
void MenuControl::refreshSkillSlot(int) {}
void MenuControl::showNewSkillSlot(int) {}
bool MenuControl::isHeroXuanhun(int) const { return false; }
void MenuControl::refreshSkillKuangAni() {}
void MenuControl::onAoyiButtonClicked() {}
void MenuControl::onAutoAttackButtonClicked() {}
void MenuControl::initAutoAttack() {}
void MenuControl::autoReleaseSkill(float) {}
bool MenuControl::isAutoAttackPermitted() const { return false; }
void MenuControl::update(float) {}
void MenuControl::autoHuifuFunc(float) {}
void MenuControl::stopupdate() {}
void MenuControl::startupdate() {}
void MenuControl::setPlayFormStatus() {}
void MenuControl::setSelectFormStatus() {}
void MenuControl::setRestFormStatus() {}
void MenuControl::setWushenjieFormStatus() {}
void MenuControl::setSelectPanelVisual(bool) {}
void MenuControl::setJinengPanelVisual(bool) {}
void MenuControl::setPauseBtnVisual(bool) {}
void MenuControl::setSettingBtnVisual(bool) {}
void MenuControl::setGameLevelTextVisual(bool) {}
void MenuControl::setGoldPanelVisual(bool) {}
void MenuControl::setLeftPanelVisual(bool) {}
engine::Vec2 MenuControl::getNodeWorldPosition(int) const { return engine::Vec2(); }
engine::Size MenuControl::getNodeSize(int) const { return engine::Size(); }
void MenuControl::MenuOpen() {}
void MenuControl::MenuClose(float) {}
void MenuControl::onGoButtonClicked() {}
void MenuControl::onContinueGameCallBack(MBCLICK_TYPE, void*) {}
void MenuControl::onBackButtonClicked() {}
void MenuControl::onGiveupBtnCallBack(MBCLICK_TYPE, void*) {}
void MenuControl::showZhezhaoLayout() {}
void MenuControl::hideZhezhaoLayout() {}
void MenuControl::changeHeadIcon() {}
void MenuControl::refreshTanhao() {}
void MenuControl::refreshMailTanHao() {}
void MenuControl::setGantanhaoImgVisible() {}
void MenuControl::refreshGameLevelText() {}
void MenuControl::showLevelNameAni() {}
void MenuControl::showBaoxiangAndGoldAni(int, int, int) {}
int MenuControl::getSlotSkill(int slot) const { return slot >= 0 && slot < kSlotCount ? slotSkills_[slot] : -1; }
float MenuControl::getSlotProgress(int slot) const { return slot >= 0 && slot < kSlotCount ? slotProgress_[slot] : 0.f; }
float MenuControl::getSlotCooldown(int slot) const { return slot >= 0 && slot < kSlotCount ? slotCooldowns_[slot] : 0.f; }

#include "GUI/Play/OpenBoxForm.h"

#include "GUI/UIFactory.h"

OpenBoxForm* UIFactory::showOpenBoxForm(bool success) { return show<OpenBoxForm>(success); }

OpenBoxForm::OpenBoxForm(bool success) : Form(kWindowId), success_(success) {}

bool OpenBoxForm::init() { return Form::init(); }
void OpenBoxForm::initData() {}
void OpenBoxForm::delayOpenBox(float) {}
void OpenBoxForm::delayOpenSuccessBox(float) {}
void OpenBoxForm::calcGiftFunc(bool) {}
void OpenBoxForm::calcCopySuccessGiftFunc() {}
void OpenBoxForm::saveThingInfo(const std::vector<int>&, engine::Node*) {}
void OpenBoxForm::showCopyEquipInfo(engine::Node*) {}
void OpenBoxForm::playGiftAni() {}
void OpenBoxForm::hideGiftIconImg() {}
engine::Node* OpenBoxForm::giftLayout(int) const { return nullptr; }
void OpenBoxForm::onChestAnimationComplete(int) {}
void OpenBoxForm::playAppear() {}
void OpenBoxForm::writeCounter() {}
void OpenBoxForm::closeLater() {}
void OpenBoxForm::leaveBattleLater() {}
engine::Node* OpenBoxForm::nextSlot(engine::Node*) { return nullptr; }
void OpenBoxForm::drawGold(engine::Node*, int) {}
void OpenBoxForm::drawItem(engine::Node*, int, int, int) {}
void OpenBoxForm::drawEquip(engine::Node*, const obj_bag_item&) {}
void OpenBoxForm::addLabel(engine::Node*, const std::string&, const engine::Vec2&, int, int) {}
void OpenBoxForm::addQualityDecoration(engine::Node*, int) {}

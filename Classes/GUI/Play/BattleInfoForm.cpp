#include "GUI/Play/BattleInfoForm.h"

#include "GUI/UIFactory.h"

BattleInfoForm* UIFactory::showBattleInfoForm(bool win) { return show<BattleInfoForm>(win); }

BattleInfoForm::BattleInfoForm(bool win) : Form(kWindowId), win_(win) {}
BattleInfoForm::~BattleInfoForm() = default;

bool BattleInfoForm::init() { return Form::init(); }
void BattleInfoForm::onCloseButtonClicked() {}
std::string BattleInfoForm::damageText(float) { return {}; }
void BattleInfoForm::fillPanels(const BattleResultInfo&) {}
void BattleInfoForm::fillValues(engine::Node*, const std::vector<float>&) {}
void BattleInfoForm::onOpened() {}

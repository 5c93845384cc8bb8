#include "GUI/Play/PauseForm.h"

#include "GUI/UIFactory.h"

PauseForm* UIFactory::showPauseForm() { return show<PauseForm>(); }

PauseForm::PauseForm() : Form(kWindowId) {}

bool PauseForm::init() { return Form::init(); }
void PauseForm::initData() {}
void PauseForm::onMusicOffButtonClicked() {}
void PauseForm::onMusicOnButtonClicked() {}
void PauseForm::onSoundOffButtonClicked() {}
void PauseForm::onSoundOnButtonClicked() {}
void PauseForm::onResumeButtonClicked() {}
void PauseForm::onSelectButtonClicked() {}
void PauseForm::onGiveupBtnCallBack(MBCLICK_TYPE, void*) {}
const char* PauseForm::giveUpTextId(int) { return ""; }
void PauseForm::showSwitch(bool, bool) {}

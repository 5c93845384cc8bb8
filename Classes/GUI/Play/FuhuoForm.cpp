#include "GUI/Play/FuhuoForm.h"

#include "GUI/UIFactory.h"

FuhuoForm* UIFactory::showFuhuoForm() { return show<FuhuoForm>(); }

FuhuoForm::FuhuoForm() : Form(kWindowId) {}

bool FuhuoForm::init() { return Form::init(); }
void FuhuoForm::initData() {}
void FuhuoForm::refreshLaohunEffect() {}
std::string FuhuoForm::soulStoneLine(int, int, int) { return {}; }
void FuhuoForm::onHuifuButtonClicked() {}
void FuhuoForm::onGiveupButtonClicked() {}
void FuhuoForm::onContinueGameCallBack(MBCLICK_TYPE, void*) {}
std::vector<int> FuhuoForm::revivePrices() { return {}; }
void FuhuoForm::closeThen(std::function<void()>) {}

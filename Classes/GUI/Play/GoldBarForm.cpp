#include "GUI/Play/GoldBarForm.h"

#include "Engine/Ref.h"

GoldBarForm* GoldBarForm::create() {
    GoldBarForm* const bar = new GoldBarForm();
    return finishCreate(bar, bar->init());
}

GoldBarForm::GoldBarForm() = default;

bool GoldBarForm::init() { return BaseControl::init(); }
void GoldBarForm::refreshGoldCount() {}
void GoldBarForm::onShopItemButtonClicked() {}

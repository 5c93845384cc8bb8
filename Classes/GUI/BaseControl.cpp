/*
 * Makes a plain controller node, handing finishCreate the object and init's result.
 */
#include "GUI/BaseControl.h"

BaseControl* BaseControl::create() {
    BaseControl* const control = new BaseControl();
    return finishCreate(control, control->init());
}

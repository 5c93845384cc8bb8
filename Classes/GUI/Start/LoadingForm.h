// The loading relay (`WINDOW_LOADING`): the battle's level settlement switches to the loading scene to
// rebuild the battle for the next level; this screen switches on to the battle 0.1 s later.
#pragma once

#include "GUI/Form.h"

class LoadingForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_LOADING;
    static constexpr float kRelayDelay = 0.1f;

    LoadingForm() : Form(kWindowId) {}
    bool init() override;
    void updateChange(float dt);
};

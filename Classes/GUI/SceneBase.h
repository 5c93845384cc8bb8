// The base of the game's seven scenes. Its initialisation makes the scene the scene manager's
// current scene (so the screens the scene opens land in it) and installs the back-key policy:
// ignored on the logo scene and while a platform login is pending; otherwise it closes the
// log-out question (`WINDOW_EXIT_DIALOG`) when that is open, else asks the SDK to log out, which opens it.
// In the battle scene it also posts "Not_Pause_Game" / "Not_Resume_Game" so the battle halts
// while the question is up.
#pragma once

#include "Engine/EventListener.h"
#include "Engine/Scene.h"

class SceneBase : public engine::Scene {
public:
    ~SceneBase() override;
    bool init() override;

    // true ends the application; false does nothing.
    virtual void onBackKey(bool quit);
    void onBackCallBack(int click, void* data) { (void)data; onBackKey(click == 0); }

    // The back-key policy (what a release of the device's back key does).
    static void handleBackKey();

protected:
    SceneBase();

private:
    engine::RefPtr<engine::EventListenerKeyboard> keyboardListener_;
};

// Plays the HUD of a running battle as a player who lets auto-battle fight: once the HUD lets
// auto-battle be switched on, it taps the switch, and it taps the ultimate button each time the
// button is shown and takes touches (auto-battle releases the skill cards and eats the dish by
// itself, but never fires the ultimate). Taps go through the engine's event dispatcher at the
// widget's centre, as a player's finger would. The tests, the benchmark and the roads share it.
// Main thread only.
#pragma once

class MenuControl;

class BattlePilot {
public:
    // What the pilot did after a frame.
    enum class Tap { None, AutoBattle, Ultimate };

    static constexpr const char* kAutoBattleSwitch = "Image_autoattack";
    static constexpr const char* kUltimateButton = "Button_aoyi";
    // Frames between two taps on the switch while auto-battle stays off (a scene's transition
    // takes every touch for a while).
    static constexpr int kSwitchRetryFrames = 30;

    // Looks at the HUD of the running battle (none: nothing to do) and makes at most one tap.
    Tap afterFrame();
    int ultimatesTapped() const { return ultimates_; }

private:
    // Taps the shown node of that name on the HUD when it takes touches; false when it could not.
    static bool tapHud(MenuControl& hud, const char* name);

    int ultimates_ = 0;
    int switchWait_ = 0;  // frames until the switch may be tapped again
};

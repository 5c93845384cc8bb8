// What the screen framework needs from the player model, the game services and the platform SDK,
// which sit above it: a small table of hooks with safe defaults. The framework asks through these
// hooks only; the player-model, login and SDK layers install their answers at start-up (and tests
// install theirs). Until a hook is installed the default keeps the framework sound: nothing is
// paused, no login is pending, no level is reached (gated screens stay closed), nothing is worn,
// the socket is offline and cannot connect, and no server data is loaded.
#pragma once

#include <functional>
#include <vector>

struct GuiServices {
    // --- Player model ---
    // The player's battle-paused flag (set while a screen has halted the battle).
    std::function<void(bool paused)> setBattlePaused;
    std::function<bool()> isBattlePaused;
    // The highest level the player reached in a chapter (the battle service's record).
    std::function<int(int chapter)> chapterLevelReached;
    // The item id worn in an equipment slot (0..5), or -1 for none.
    std::function<int(int slot)> wornEquipId;
    // The hero's level.
    std::function<int()> heroLevel;
    // The rest stop's random-event record {property index, amount, remaining count}, or empty.
    std::function<std::vector<int>()> restRandomEvent;
    // The current value of a soul-shop bonus type (0..10).
    std::function<float(int type)> laohunBonus;

    // --- Login service and platform SDK ---
    // The login service's platform-login state; -1 while a platform login is pending.
    std::function<int()> platformLoginState;
    // Asks the platform SDK to log out: opens the two-button log-out question (`WINDOW_EXIT_DIALOG`).
    std::function<void()> sdkLogout;

    // --- Game socket ---
    std::function<bool()> isSocketConnected;
    std::function<bool()> connectSocket;
    // Logs in to the game server again after a reconnect.
    std::function<void()> loginGameServer;

    // Puts every hook back to its default.
    void reset();
};

// The process's hook table.
GuiServices& guiServices();

// The small shared screens: the waiting overlay (the modal backdrop and a spinning reel, shown
// while a server answer is awaited), the HUD's tooltip (one image per kind, with the soul-shop
// bonus list or the rest stop's status effect), the unlock tip (what a level-up or a cleared level
// unlocked, gone by itself after 2.5 s) and the rules window of a screen (the screen's help text
// from `TblWinHelp`).
#pragma once

#include <string>
#include <vector>

#include "GUI/Form.h"

// What the HUD's tooltip shows; the tooltip layout has one image "Image_<kind + 1>" per kind.
enum ESmallTipType : int {
    SMALL_TIP_BLOOD = 0,
    SMALL_TIP_NUQI = 1,
    SMALL_TIP_LAOHUN = 2,
    SMALL_TIP_STATUS_GAIN = 3,
    SMALL_TIP_STATUS_LOSS = 4,
    SMALL_TIP_AUTO_BATTLE = 5,
};

class WaitForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_WAIT;
    static constexpr float kTurnSeconds = 0.5f;

    WaitForm() : Form(kWindowId) {}
    bool init() override;
    engine::Node* getReel() const { return reel_; }

private:
    engine::Node* reel_ = nullptr;
};

class SmallTipForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_SMALL_TIP;
    static constexpr float kLineStep = 25.f;

    SmallTipForm(int type, std::string text) : Form(kWindowId), type_(type), text_(std::move(text)) {}
    bool init() override;
    // The reverse pop, then the tip goes.
    void closeSmallTipForm();

    engine::Node* getImage() const { return image_; }
    // The texts the tip shows, bottom line first (one for the plain kinds).
    std::vector<std::string> shownLines() const;

    // The status line of a rest-stop random event {property index, amount, remaining count} for
    // a gain (kind 3) or a loss (kind 4); empty when the record does not apply.
    static std::string statusText(const std::vector<int>& record, int type);

private:
    void fillLaohunList(engine::Node* valueText);

    int type_;
    std::string text_;
    engine::Node* image_ = nullptr;
    std::vector<engine::Node*> lines_;
};

class UnLockTipForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_UNLOCK_TIP;
    static constexpr float kShowSeconds = 2.f;
    static constexpr float kFadeSeconds = 0.5f;

    UnLockTipForm(bool heroLevelUp, std::vector<int> ids)
        : Form(kWindowId), heroLevelUp_(heroLevelUp), ids_(std::move(ids)) {}
    bool init() override;

    const std::vector<std::string>& getIcons() const { return icons_; }
    const std::vector<std::string>& getTypes() const { return types_; }
    const std::vector<std::string>& getNames() const { return names_; }

private:
    void collectEntries();

    bool heroLevelUp_;
    std::vector<int> ids_;
    std::vector<std::string> icons_;
    std::vector<std::string> types_;
    std::vector<std::string> names_;
};

class WinHelpForm : public Form {
public:
    static constexpr int kWindowId = WINDOW_WIN_HELP;

    explicit WinHelpForm(int helpOf) : Form(kWindowId), helpOf_(helpOf) {}
    bool init() override;
    int getHelpOf() const { return helpOf_; }
    engine::Node* getBackground() const { return background_; }

private:
    int helpOf_;
    engine::Node* background_ = nullptr;
};

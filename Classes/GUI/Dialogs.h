// The message boxes: one layout ("uimessage.csb") with three backgrounds, each holding
// "Text_content" and the buttons "Button_ok", "Button_yes" and "Button_no". The text id chooses the
// background ("Dialog26" the level one, "Dialog1" the healing one, any other the plain one). A
// one-button box shows "Button_ok"; a two-button box shows "Button_yes" and "Button_no".
//
// Answers: "ok" and "no" reach the handler at once, while the box plays its closing pop; "yes"
// reaches it only when the closing pop has ended (the box has disappeared), and the box goes right
// after. A box answers once. Boxes do not check the registry, so a second box of the same window
// opens over the first.
#pragma once

#include <string>

#include "GUI/AlertHandler.h"
#include "GUI/BattlePauseHold.h"
#include "GUI/Form.h"

class DialogBase : public Form {
public:
    DialogBase(std::string textId, std::string content, const AlertHandler& handler, int windowId = WINDOW_DIALOG);
    bool init() override;

    // The background node of a text id.
    static const char* backgroundNameFor(const std::string& textId);

    const std::string& getTextId() const { return textId_; }
    const std::string& getContent() const { return content_; }
    engine::Node* getBackground() const { return background_; }
    virtual bool hasTwoButtons() const = 0;
    bool hasAnswered() const { return answered_; }

    // The answers, as the buttons give them.
    void answerOk() { answerAtOnce(MBCLICK_YES); }
    void answerNo() { answerAtOnce(MBCLICK_NO); }
    void answerYes();

    // Holds the battle paused for the box's life (the exit window's and the log-out question's
    // pause, see BattlePauseHold); answering leaves the hold in place, and the box gives it back
    // as it goes, answered or not.
    void holdBattlePause() { battlePause_.take(); }
    // Gives the box's hold back while the box stays (the log-out question answered no).
    void releaseBattlePause() { battlePause_.release(); }

    // Builds, initialises and autoreleases a box; null when it cannot be built.
    template <class DialogT>
    static DialogT* createBox(const std::string& textId, const std::string& content, const AlertHandler& handler,
                              int windowId) {
        DialogT* const box = new DialogT(textId, content, handler, windowId);
        if (!box->init()) {
            if (box->getParent() != nullptr) {
                box->removeFromParentAndCleanup(true);
            }
            box->release();
            return nullptr;
        }
        box->autorelease();
        return box;
    }

private:
    void answerAtOnce(MBCLICK_TYPE click);
    // The closing pop, then `afterClose`, then the box goes.
    void closeThen(std::function<void()> afterClose);

    std::string textId_;
    std::string content_;
    AlertHandler handler_;
    engine::Node* background_ = nullptr;
    bool answered_ = false;
    BattlePauseHold battlePause_;
};

class Dialog_Yes : public DialogBase {
public:
    using DialogBase::DialogBase;
    bool hasTwoButtons() const override { return false; }
    static Dialog_Yes* createInst(const std::string& textId, const std::string& content, const AlertHandler& handler,
                                  int windowId = WINDOW_DIALOG) {
        return createBox<Dialog_Yes>(textId, content, handler, windowId);
    }
};

class Dialog_YesNo : public DialogBase {
public:
    using DialogBase::DialogBase;
    bool hasTwoButtons() const override { return true; }
    static Dialog_YesNo* createInst(const std::string& textId, const std::string& content,
                                    const AlertHandler& handler, int windowId = WINDOW_DIALOG) {
        return createBox<Dialog_YesNo>(textId, content, handler, windowId);
    }
};

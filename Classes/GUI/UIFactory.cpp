#include "GUI/UIFactory.h"

#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Config/TextIds.h"
#include "Engine/Actions.h"
#include "Engine/Director.h"
#include "Engine/Log.h"
#include "GUI/BaseControl.h"
#include "GUI/Dialogs.h"
#include "GUI/Form.h"
#include "GUI/Start/GameGuideForm.h"
#include "GUI/GameText.h"
#include "GUI/GuiServices.h"
#include "GUI/MessageBox.h"
#include "GUI/Notifications.h"
#include "GUI/SceneBase.h"
#include "GUI/Start/SettingForm.h"
#include "GUI/SmallForms.h"
#include "GUI/Start/HomeForm.h"
#include "GUI/Start/LoadingForm.h"
#include "GUI/Start/LogoForm.h"
#include "SceneManager.h"

UIFactory::UIFactory() {
    QelLayout::QelLayoutInit();
    observers_.observe(NOTIFY_NETWORK_OK, [this] { listenerNetwork(); });
}

UIFactory::~UIFactory() = default;

void UIFactory::discard(Form* form) {
    // Form initialisation may already have put it into the scene: take it out again, so a screen
    // that failed half-way never stays on screen.
    if (form->getParent() != nullptr) {
        form->removeFromParentAndCleanup(true);
    }
    form->release();
}

void UIFactory::runLater(float delay, std::function<void()> step) {
    SceneBase* const scene = SceneManager::instance()->getCurrentScene();
    if (scene == nullptr) {
        step();
        return;
    }
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                              engine::CallFunc::create(std::move(step))));
}

// --- NPC unlock gate -------------------------------------------------------------------------

int UIFactory::npcGateForWindow(int windowId) {
    const WindowRow* const row = findWindow(windowId);
    return row != nullptr ? row->npcGate : kNoNpcGate;
}

bool UIFactory::passesGate(int windowId) {
    const int gate = npcGateForWindow(windowId);
    return gate == kNoNpcGate || isUnlockNPC(gate);
}

bool UIFactory::isUnlockNPC(int index) {
    const rapidjson::Value* const row = ConfigDataCenter::findRow(ConfigDataCenter::instance()->tblNPCUnlock(), index);
    if (row == nullptr) {
        QEL_LOGE("TblNPCUnlock: no row %d; the screen is not gated", index);
        return true;
    }
    const std::vector<int> unlock = readIntList(config::readStr(row, cols::TblNPCUnlock::UnlockLevel));
    if (unlock.size() != 2) {
        QEL_LOGE("TblNPCUnlock %d: \"UnlockLevel\" is not a chapter and a level; the screen is not gated", index);
        return true;
    }
    if (guiServices().chapterLevelReached(unlock[0]) < unlock[1]) {
        showMessageBox(config::readStr(row, cols::TblNPCUnlock::LockTip));
        return false;
    }
    return true;
}

// --- Screens of the framework ----------------------------------------------------------------

LogoForm* UIFactory::showLogoForm() { return show<LogoForm>(); }

HomeForm* UIFactory::showHomeForm() { return show<HomeForm>(); }

LoadingForm* UIFactory::showLoadingForm() { return show<LoadingForm>(); }

WaitForm* UIFactory::showWaitingForm() {
    ++waitGeneration_;
    return show<WaitForm>();
}

void UIFactory::hideWaitingForm() {
    Form* const open = UIManager::instance()->findForm(WINDOW_WAIT);
    if (open == nullptr) {
        return;
    }
    const unsigned generation = waitGeneration_;
    runLater(kHideWaitingDelay, [generation, open] {
        if (!UIFactory::hasInstance() || UIFactory::instance()->waitGeneration_ != generation) {
            return;  // a newer request shows the overlay again
        }
        Form* const still = UIManager::instance()->findForm(WINDOW_WAIT);
        if (still != nullptr && still == open) {
            still->removeFromParentAndCleanup(true);
        }
    });
}

SmallTipForm* UIFactory::showSmallTipForm(int type, const std::string& text) {
    return show<SmallTipForm>(type, text);
}

UnLockTipForm* UIFactory::showUnLockTipForm(bool heroLevelUp, const std::vector<int>& ids) {
    if (Form* const open = UIManager::instance()->findForm(WINDOW_UNLOCK_TIP)) {
        open->removeFromParentAndCleanup(true);
    }
    return build<UnLockTipForm>(heroLevelUp, ids);
}

WinHelpForm* UIFactory::showWinHelpForm(int windowId) { return show<WinHelpForm>(windowId); }

SettingForm* UIFactory::showSettingForm() { return show<SettingForm>(); }

GameGuideForm* UIFactory::showGameGuideForm(int itemId) { return show<GameGuideForm>(itemId); }

// --- Message boxes ----------------------------------------------------------------------------

Form* UIFactory::showMessgeBox(const MessageBoxArg& arg) {
    const MessageBoxKind kind = messageBoxKind(arg.type);
    if (kind.twoButtons) {
        return Dialog_YesNo::createInst(arg.textId, arg.content, arg.handler, kind.windowId);
    }
    return Dialog_Yes::createInst(arg.textId, arg.content, arg.handler, kind.windowId);
}

// --- Network ------------------------------------------------------------------------------------

void UIFactory::showNetTipsForm() {
    if (UIManager::instance()->findForm(WINDOW_SYSTEM_DIALOG) != nullptr) {
        return;
    }
    showMessageBoxID(textid::Dialog23, AlertHandler(this, &UIFactory::onNetMessageCallBack), MT_SYS_YESNO);
    notify::post(NOTIFY_NETWORK_FAIL);
}

void UIFactory::onNetMessageCallBack(MBCLICK_TYPE click, void*) {
    if (click != MBCLICK_YES) {
        // Lost during the login itself: the title screen is already running, so instead of a
        // switch (which would change nothing) its start is given back.
        if (HomeForm* const home = HomeForm::getOpen()) {
            home->giveStartBack();
            return;
        }
        SceneManager::instance()->onStatusChanged(SCENE_HOME);
        return;
    }
    if (guiServices().connectSocket()) {
        showWaitingForm();
        guiServices().loginGameServer();
        return;
    }
    runLater(kReconnectRetryDelay, [] { UIFactory::instance()->showNetTipsForm(); });
}

void UIFactory::showExitWindow(const std::string& textId) {
    showMessageBoxID(textId, "", "", "", AlertHandler(this, &UIFactory::onExitCallBack), MT_SYS_YES);
    if (BaseControl* const map = SceneManager::instance()->getGameMap()) {
        Form::operateAllSchedulerAndActions(map, OPERATE_PAUSE);
    }
}

void UIFactory::onExitCallBack(MBCLICK_TYPE, void* data) {
    if (data == nullptr) {
        engine::Director::getInstance()->end();
    }
}

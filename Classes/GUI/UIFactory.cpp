/*
 * Holds the non-template half of opening a screen: the unlock gate, the openers waiting for server
 * data, and the disposal of a screen whose init failed. The constructor subscribes to two
 * notifications: network-ok takes the waiting form down, and arrived data runs the opener stored
 * for its window. A gate check can itself open a message box, so asking has a visible effect.
 */
#include "GUI/UIFactory.h"

#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Config/JsonWraper.h"
#include "Config/TableColumns.h"
#include "Engine/Log.h"
#include "GUI/Dialogs.h"
#include "GUI/Form.h"
#include "GUI/GameText.h"
#include "GUI/GuiServices.h"
#include "GUI/MessageBox.h"
#include "GUI/SmallForms.h"

UIFactory::UIFactory() {
    QelLayout::QelLayoutInit();
    observers_.observe(NOTIFY_NETWORK_OK, [this] { listenerNetwork(); });
    observers_.observe(WINDOW_DATA_ARRIVED, [this](const WindowData& data) { onWindowDataArrived(data); });
}

UIFactory::~UIFactory() = default;

void UIFactory::discard(Form* form) {
    // Form initialisation may already have put it into the scene: take it out again, so a screen
    // that failed half-way never stays on screen.
    if (form->getParent() != nullptr) {
        form->removeFromParentAndCleanup(true);
    }
    // Balances the `new` in `build`, which has not autoreleased the form yet. This reference also
    // keeps the form alive while its parent lets go of it above.
    form->release();
}

// --- Screens that wait for server data --------------------------------------------------------

void UIFactory::openWhenDataArrives(int windowId, DataOpener open) { awaiting_[windowId] = std::move(open); }

void UIFactory::onWindowDataArrived(const WindowData& data) {
    const auto waiting = awaiting_.find(data.windowId);
    if (waiting == awaiting_.end()) {
        return;
    }
    // Moved out and erased before the call, because the opener may run `showAfterFetch` again and
    // store a new wait under the same id; erasing afterwards would drop that wait.
    const DataOpener open = std::move(waiting->second);
    awaiting_.erase(waiting);
    open(data);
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
    // With "UnlockLevel" 2,5 a player at level 4 of chapter 2 is refused and one at level 5
    // passes. A missing or malformed row has already let the player through above.
    if (guiServices().chapterLevelReached(unlock[0]) < unlock[1]) {
        showMessageBox(config::readStr(row, cols::TblNPCUnlock::LockTip));
        return false;
    }
    return true;
}

// --- Screens of the framework ----------------------------------------------------------------

SmallTipForm* UIFactory::showSmallTipForm(int type, const std::string& text) {
    return show<SmallTipForm>(type, text);
}

UnLockTipForm* UIFactory::showUnLockTipForm(bool heroLevelUp, const std::vector<int>& ids) {
    // `build` skips both the gate and the one-per-id test, so the open tip is removed here and the
    // new one takes its place.
    if (Form* const open = UIManager::instance()->findForm(WINDOW_UNLOCK_TIP)) {
        open->removeFromParentAndCleanup(true);
    }
    return build<UnLockTipForm>(heroLevelUp, ids);
}

WinHelpForm* UIFactory::showWinHelpForm(int windowId) { return show<WinHelpForm>(windowId); }

// --- Message boxes ----------------------------------------------------------------------------

Form* UIFactory::showMessgeBox(const MessageBoxArg& arg) {
    const MessageBoxKind kind = messageBoxKind(arg.type);
    if (kind.twoButtons) {
        return Dialog_YesNo::createInst(arg.textId, arg.content, arg.handler, kind.windowId);
    }
    return Dialog_Yes::createInst(arg.textId, arg.content, arg.handler, kind.windowId);
}

// The show operations of the screens that are not built yet. Each applies its window's gate, logs
// and opens nothing, so the places that open these screens already work as they will: a locked
// screen shows its lock text, an unlocked one is named in the log. A screen built later takes its
// operation over into its own source file and leaves this list.
#include "Engine/Log.h"
#include "GUI/UIFactory.h"

void UIFactory::showPendingScreen(int windowId) {
    if (!passesGate(windowId)) {
        return;
    }
    const WindowRow* const row = findWindow(windowId);
    QEL_LOGW("UIFactory: the %s (window %d) is not part of this build; it stays closed",
             row != nullptr ? row->traceName : "unknown screen", windowId);
    pendingRequests_.push_back(windowId);
}

#define QEL_PENDING_SCREEN(form, operation, window) \
    form* UIFactory::operation() {                  \
        showPendingScreen(window);                  \
        return nullptr;                             \
    }

QEL_PENDING_SCREEN(ShopForm, showShopForm, WINDOW_SHOP)
QEL_PENDING_SCREEN(AltarForm, showAltarForm, WINDOW_ALTAR)
QEL_PENDING_SCREEN(CookForm, showCookForm, WINDOW_COOK)
QEL_PENDING_SCREEN(MissionForm, showMissionForm, WINDOW_MISSION)
QEL_PENDING_SCREEN(TreatmentForm, showTreatmentForm, WINDOW_TREATMENT)
QEL_PENDING_SCREEN(BlacksmithForm, showBlacksmithForm, WINDOW_BLACKSMITH)
QEL_PENDING_SCREEN(JiaoyisuoForm, showJiaoyisuoForm, WINDOW_JIAOYISUO)
QEL_PENDING_SCREEN(DiandangForm, showDiandangForm, WINDOW_DIANDANG)
QEL_PENDING_SCREEN(LiaolidianForm, showLiaolidianForm, WINDOW_LIAOLIDIAN)
QEL_PENDING_SCREEN(PetForm, showPetForm, WINDOW_PET)
QEL_PENDING_SCREEN(ZYCopyForm, showZYCopyForm, WINDOW_ZY_COPY)
QEL_PENDING_SCREEN(JYCopyForm, showJYCopyForm, WINDOW_JY_COPY)
QEL_PENDING_SCREEN(YXCopyForm, showYXCopyForm, WINDOW_YX_COPY)
QEL_PENDING_SCREEN(ChuansongzhenForm, showChuansongzhenForm, WINDOW_CHUANSONGZHEN)
QEL_PENDING_SCREEN(WuLianForm, showWuLianForm, WINDOW_WULIAN)
QEL_PENDING_SCREEN(DealerForm, showDealerForm, WINDOW_DEALER)
QEL_PENDING_SCREEN(HuichengForm, showHuichengForm, WINDOW_HUICHENG)
QEL_PENDING_SCREEN(CaidengmiForm, showCaidengmiForm, WINDOW_CAIDENGMI)
QEL_PENDING_SCREEN(ShenmirenForm, showShenmirenForm, WINDOW_SHENMIREN)
QEL_PENDING_SCREEN(LaohunshiForm, showLaohunshiForm, WINDOW_LAOHUNSHI)
QEL_PENDING_SCREEN(ChihouForm, showChihouForm, WINDOW_CHIHOU)

#undef QEL_PENDING_SCREEN

RoleInfoForm* UIFactory::showRoleInfoForm(const obj_rank_playerinfo*) {
    showPendingScreen(WINDOW_PLAYER_INFO);
    return nullptr;
}

// The encounter dialog: the encounter it was asked for is named too.
RestDialogForm* UIFactory::showRestDialogForm(int kind, int itemType) {
    QEL_LOGI("UIFactory: encounter dialog asked for kind %d, rest item %d", kind, itemType);
    showPendingScreen(WINDOW_REST_DIALOG);
    return nullptr;
}

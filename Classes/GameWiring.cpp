/*
 * Fills the seams between the layers with small lambdas and function pointers. A received message
 * passes through dispatch, which tells the observer, runs the registry's handler, tells the
 * observer again and then checks for a refused login. Outgoing messages take the opposite way,
 * from the model's network port through the observer to the socket proxy. Most lambdas look their
 * singleton or player up when called, so they hold no pointer that could go stale.
 */
#include "GameWiring.h"

#include "Engine/Log.h"
#include "GUI/GuiNetHooks.h"
#include "GUI/GuiServices.h"
#include "GUI/MessageBox.h"
#include "GUI/Notifications.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Logic/Bag.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Login.h"
#include "Logic/MessageRegistry.h"
#include "Logic/Player.h"
#include "Logic/Rest.h"
#include "Net/Messages.h"
#include "Net/SocketProxy.h"
#include "SDK/SDKMgr.h"
#include "SceneManager.h"

namespace wiring {

namespace {

// The function-local static is built on first use and returned by reference, so notify and
// setMessageObserver work on the same object. It starts empty, which means nobody is listening.
MessageObserver& observer() {
    static MessageObserver installed;
    return installed;
}

void notify(Direction direction, const INetPacket& message) {
    if (observer()) {
        observer()(direction, message);
    }
}

// The one place a login that will not bring the player data ends: the waiting form goes and the
// title screen, when open, shows the refusal and gives its start back.
void endLoginWithoutState() {
    UIFactory::instance()->hideWaitingForm();
    notify::post(LOGIN_REFUSED);
}

// The refusal check comes after the handler and does not look at its result, so a refused login
// ends the waiting form even when no handler took the message. An ack_login_info with result 3
// gives Received, the handler, Handled, then endLoginWithoutState.
bool dispatch(INetPacket& message) {
    notify(Direction::Received, message);
    const bool handled = logic::dispatchReceived(message);
    notify(Direction::Handled, message);
    if (isRefusedLoginAnswer(message)) {
        endLoginWithoutState();
    }
    return handled;
}

// Only the type is tested here, not the result field, since the content of a message that could
// not be read says nothing about the login.
void onUnreadable(const INetPacket& message, const char*) {
    if (isLoginAnswer(message)) {
        endLoginWithoutState();
    }
}

void wireTransport() {
    // These callbacks are handed to the proxy object that exists now, while the port's lambdas
    // below fetch the instance on each call.
    SocketProxy* const socket = SocketProxy::instance();
    socket->setDecodedKeys(&logic::isHandledKey);
    socket->setDispatchFunction(dispatch);
    socket->setUnreadableFunction(onUnreadable);
    socket->setHeartbeatMark([] {
        // There may be no player yet, in which case the mark is simply not renewed.
        if (Player* const p = EntityMgr::currentPlayer()) {
            p->resetHeartBeat();
        }
    });

    logic::NetPort& net = logic::netPort();
    net.send = [](INetPacket& message, bool dropWhenOffline) {
        // The observer is told before the packet is handed over, so it also hears of a message
        // that is then dropped for being offline.
        notify(Direction::Sent, message);
        SocketProxy::instance()->sendPacket(&message, dropWhenOffline);
    };
    net.isConnected = [] { return SocketProxy::instance()->isConnected(); };
    net.close = [] { SocketProxy::instance()->close(); };
    net.setOnline = [](bool online) { SocketProxy::instance()->setOnline(online); };
    net.reSend = [] { SocketProxy::instance()->reSend(); };
}

void wireScreenCalls() {
    logic::ScreenPort& screens = logic::screenPort();
    screens.isWindowOpen = [](int windowId) { return UIManager::instance()->findForm(windowId) != nullptr; };
    screens.hideWaitingForm = [] { UIFactory::instance()->hideWaitingForm(); };
    screens.showExitWindow = [](const char* textId) { UIFactory::instance()->showExitWindow(textId); };
    // The services' refusals ("Dialog38" for a full bag ...) reach the player as one-button boxes.
    screens.showMessageBox = [](const char* textId) { showMessageBoxID(textId); };
    screens.showMessageBoxWith = [](const char* textId, const std::string& arg) {
        showMessageBoxID(textId, arg, AlertHandler(), MT_YES);
    };
    screens.hasHud = [] { return SceneManager::instance()->getMenuCtrl() != nullptr; };
    screens.currentSceneId = [] { return SceneManager::instance()->getCurrentSceneId(); };
    // The martial-trial ranking's arrival moves the game to the trial lobby.
    screens.changeScene = [](int sceneId) { SceneManager::instance()->onStatusChanged(sceneId); };
}

void wireFrameworkServices() {
    GuiServices& services = guiServices();
    // The services below can be called with no player present. Setters then do nothing, and
    // getters answer with a neutral value: false, 0, -1 for no item, level 1 or an empty list.
    services.setBattlePaused = [](bool paused) {
        if (Player* const p = EntityMgr::currentPlayer()) {
            p->getBattle()->playPaused = paused;
        }
    };
    services.isBattlePaused = [] {
        const Player* const p = EntityMgr::currentPlayer();
        return p != nullptr && p->getBattle()->playPaused;
    };
    services.chapterLevelReached = [](int chapter) {
        const Player* const p = EntityMgr::currentPlayer();
        return p != nullptr ? p->getBattle()->getGameChapterLevel(chapter) : 0;
    };
    services.wornEquipId = [](int slot) {
        const Player* const p = EntityMgr::currentPlayer();
        const obj_bag_item* const item = p != nullptr ? p->getBag()->getEquipSlotItemByIdx(slot) : nullptr;
        return item != nullptr ? item->id : -1;
    };
    services.heroLevel = [] {
        const Player* const p = EntityMgr::currentPlayer();
        return p != nullptr ? p->level : 1;
    };
    services.restRandomEvent = [] {
        const Player* const p = EntityMgr::currentPlayer();
        return p != nullptr ? p->getRest()->randomEventRecord : std::vector<int>();
    };
    services.laohunBonus = [](int type) {
        const Player* const p = EntityMgr::currentPlayer();
        // The range is checked before the cast to size_t, where a negative type would turn into a
        // huge index. With four soul stones, type 3 reads the last one, and types 4 and -1 give 0.
        if (p == nullptr || type < 0 || type >= static_cast<int>(p->soulStones.size())) {
            return 0.f;
        }
        return static_cast<float>(p->soulStones[static_cast<std::size_t>(type)]);
    };
    services.loginGameServer = [] {
        if (Player* const p = EntityMgr::currentPlayer()) {
            p->getLogin()->onGameServer();
        }
    };
    SDKMgr::installGuiServices();
    installGuiNetHooks();
}

}  // namespace

// The pointer form of dynamic_cast yields null for another message type instead of throwing, so
// any message may be passed.
bool isLoginAnswer(const INetPacket& message) {
    return dynamic_cast<const ack_login_server*>(&message) != nullptr ||
           dynamic_cast<const ack_login_info*>(&message) != nullptr;
}

// Result 0 means accepted. A message that is no login answer gives false, so dispatch can ask this
// about everything it receives.
bool isRefusedLoginAnswer(const INetPacket& message) {
    if (const auto* const login = dynamic_cast<const ack_login_server*>(&message)) {
        return login->result != 0;
    }
    if (const auto* const info = dynamic_cast<const ack_login_info*>(&message)) {
        return info->result != 0;
    }
    return false;
}

void installScreenCalls() { wireScreenCalls(); }

void installGameWiring() {
    wireTransport();
    installScreenCalls();
    wireFrameworkServices();
}

// Replaces the previous observer; passing nullptr leaves it empty and switches the notifications
// off.
void setMessageObserver(MessageObserver observer_) { observer() = std::move(observer_); }

}  // namespace wiring

// The martial-trial lobby of the screen tests: a fresh player model on the data set, a connected
// socket, the real lobby scene entered on a seeded lrand48 stream and stepped by hand, and helpers
// that read the lobby's figures.
#pragma once

#include <string>
#include <vector>

#include "../GUI/GuiFixture.h"
#include "Engine/UIHelper.h"
#include "Engine/UIWidget.h"
#include "GUI/Town/RoleCtrl.h"
#include "GUI/Town/WushenjieForm.h"
#include "Engine/UIImageView.h"
#include "Logic/Battle.h"
#include "Logic/Bag.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Player.h"
#include "Logic/Rank.h"
#include "Net/INetPacket.h"
#include "Spine/mySpine.h"

class LobbyTest : public GuiTest {
protected:
    static constexpr long kSeed = 19;

    void SetUp() override {
        GuiTest::SetUp();
        logic::netPort().send = [this](INetPacket& message, bool) { sent.push_back(message.PacketName()); };
        logic::netPort().isConnected = [] { return true; };
        guiServices().isSocketConnected = [] { return true; };
        player_ = EntityMgr::instance()->createPlayer();
        player_->getBattle()->saveCurrGameChapter(1);
    }

    void TearDown() override {
        EntityMgr::destroyInstance();
        logic::resetPorts();
        GuiTest::TearDown();
    }

    Player& player() { return *player_; }
    Rank& rank() { return *player_->getRank(); }

    // A stored profile of the rank position wearing the item strings.
    void addProfile(int position, std::vector<std::string> equips) {
        obj_rank_playerinfo profile;
        profile.rank = position;
        profile.player_id = 1000 + position;
        profile.nickname = "player" + std::to_string(position);
        profile.equips = std::move(equips);
        rank().addPlayerInfo(profile);
    }
    // The item string of a worn piece: slot index, type 0, the equipment id.
    static std::string worn(int slot, int equipId) {
        return std::to_string(slot) + "|0|" + std::to_string(equipId) + "|1|0|0|{}|{}|{}";
    }

    // Enters the lobby on the seeded stream; null when its screen did not open.
    WushenjieForm* enterLobby() {
        engine::sys::srand48(kSeed);
        enterScene(SCENE_WUSHENJIE);
        return lobby();
    }
    static WushenjieForm* lobby() { return dynamic_cast<WushenjieForm*>(open(WINDOW_WUSHENJIE)); }
    // Enough frames for the entrance (0.5 s wait, 1 s walk) or a page change (0.3 s + 1 s).
    static void letTheHeroArrive() { stepSeconds(1.6f); }

    // The picture file of a slot's replacement image, or "" without one.
    static std::string skinFileOf(const mySpine* figure, const char* slot) {
        const engine::Texture2D* const texture = figure != nullptr ? figure->getSkinFile(slot) : nullptr;
        return texture != nullptr ? texture->getPath() : std::string();
    }
    static std::string skinOf(const mySpine* figure) {
        const auto* const skin = figure != nullptr ? figure->getSkeleton().getSkin() : nullptr;
        return skin != nullptr ? skin->getName() : std::string();
    }
    static std::string animationOf(const mySpine* figure) {
        const auto* const entry = figure != nullptr ? figure->getCurrent(0) : nullptr;
        return entry != nullptr ? entry->getAnimationName() : std::string();
    }
    static bool endsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    // Drags across the window's middle by dx.
    static void swipe(float dx) {
        const engine::Vec2 from(320.f, 300.f);
        engine::Director::getInstance()->getEventDispatcher()->drag(from, from + engine::Vec2(dx, 0.f), 4);
    }

    std::vector<std::string> sent;

private:
    Player* player_ = nullptr;
};

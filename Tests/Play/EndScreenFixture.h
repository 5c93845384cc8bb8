// The battle scene of the screen tests, stepped by hand, with a fresh player model on the data
// set: what the model sends is kept by class name and debug text, the model's message boxes are
// recorded by text id, the battle-paused flag is the player's, and a battle map node can be put
// into the scene.
#pragma once

#include <string>
#include <vector>

#include "../GUI/GuiFixture.h"
#include "Engine/UIHelper.h"
#include "Engine/UIWidget.h"
#include "GUI/BaseControl.h"
#include "GUI/BattlePauseHold.h"
#include "GUI/Dialogs.h"
#include "GUI/FormKit.h"
#include "GUI/GameText.h"
#include "GUI/Play/PlayForm.h"
#include "Logic/Battle.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Player.h"
#include "Net/INetPacket.h"

class EndScreenTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        SceneManager::instance()->registerSceneFactory(SCENE_WUSHENJIE, [] { return TestScene::make(); });
        logic::netPort().send = [this](INetPacket& message, bool) {
            sent.push_back(message.PacketName());
            sentText.push_back(message.tostring());
        };
        logic::netPort().isConnected = [] { return true; };
        logic::screenPort().showMessageBox = [this](const char* id) { boxes.push_back(id); };
        logic::screenPort().showMessageBoxWith = [this](const char* id, const std::string& arg) {
            boxes.push_back(std::string(id) + ": " + arg);
        };
        player_ = EntityMgr::instance()->createPlayer();
        player_->getBattle()->saveCurrGameChapter(1);
        guiServices().setBattlePaused = [this](bool paused) { player_->getBattle()->playPaused = paused; };
        guiServices().isBattlePaused = [this] { return player_->getBattle()->playPaused; };
        BattlePauseHold::startBattle();
        enterScene(SCENE_PLAY);
        sent.clear();
        sentText.clear();
    }

    void TearDown() override {
        EntityMgr::destroyInstance();
        logic::resetPorts();
        GuiTest::TearDown();
    }

    Player& player() { return *player_; }
    Battle& battle() { return *player_->getBattle(); }

    // The battle screen on level 2 of chapter 1 (no opening story), the HUD's mask gone as at the
    // end of the hero's entrance.
    PlayForm* openBattleScreen() {
        player().nextLevelId = 2;
        battle().initGameChapterLevel({0, 2});
        PlayForm* const form = UIFactory::instance()->showPlayForm();
        step(1);
        notify::post(NOTIFY_HIDEZHEZHAOLAYOUT);
        return form;
    }

    // A map node in the battle scene whose per-frame tick counts while it runs.
    BaseControl* addMap() {
        BaseControl* const map = BaseControl::create();
        scene()->addChild(map);
        map->schedule([this](float) { ++mapTicks; }, 0.f, "tick");
        return map;
    }

    // The named widget below the open screen of the window.
    static engine::ui::Widget* widget(int windowId, const std::string& name) {
        Form* const form = open(windowId);
        return form != nullptr ? engine::ui::seekByName<engine::ui::Widget>(form, name) : nullptr;
    }
    static std::string textOfNode(int windowId, const std::string& name) {
        return formkit::textOf(widget(windowId, name));
    }
    // Taps a widget of an open screen; false when it is not there or did not take the tap.
    static bool tap(int windowId, const std::string& name) {
        engine::ui::Widget* const node = widget(windowId, name);
        return node != nullptr && tapNode(node);
    }
    // The node of the open box's shown background (window 74).
    static engine::Node* boxNode(const char* name) {
        auto* const box = dynamic_cast<DialogBase*>(open(WINDOW_DIALOG));
        return box != nullptr ? engine::ui::seekNodeByName(box->getBackground(), name) : nullptr;
    }
    // Answers the open two-button box.
    static bool answerBox(bool yes) {
        engine::Node* const button = boxNode(yes ? "Button_yes" : "Button_no");
        return button != nullptr && tapNode(button);
    }
    static std::string boxText() { return formkit::textOf(boxNode("Text_content")); }

    int sentCount(const std::string& name) const {
        int n = 0;
        for (const std::string& message : sent) {
            n += message == name ? 1 : 0;
        }
        return n;
    }

    // How often the effect of the sound name was played.
    static int effectPlays(const std::string& sound) {
        int n = 0;
        for (const engine::AudioEvent& event : engine::AudioEngine::getInstance()->events()) {
            n += event.call == engine::AudioCall::PlayEffect && event.path.find("/" + sound + ".") != std::string::npos;
        }
        return n;
    }

    std::vector<std::string> sent;
    std::vector<std::string> sentText;
    std::vector<std::string> boxes;
    int mapTicks = 0;

private:
    Player* player_ = nullptr;
};

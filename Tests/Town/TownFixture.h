// The town hub on the scene manager's real town scene, over the data set and a fresh player in
// chapter 1: the screen tests of the carousel, the taps and their gates, the chest and the ways
// out. The player's level decides every NPC gate (`reached`); the socket counts as connected.
#pragma once

#include <string>
#include <vector>

#include "../Play/EndScreenFixture.h"
#include "Engine/EventDispatcher.h"
#include "Engine/UIImageView.h"
#include "GUI/Play/MenuControl.h"
#include "GUI/Town/SelectForm.h"
#include "Scenes/GameScenes.h"
#include "Spine/mySpine.h"

class TownTest : public EndScreenTest {
protected:
    void SetUp() override {
        EndScreenTest::SetUp();
        guiServices().isSocketConnected = [] { return true; };
        guiServices().chapterLevelReached = [this](int) { return reached; };
        SceneManager::instance()->registerSceneFactory(SCENE_SELECT, []() -> SceneBase* {
            SelectScene* const scene = new SelectScene();
            if (!scene->init()) {
                scene->release();
                return nullptr;
            }
            return scene;
        });
        player().hintFlags.assign(10, 0);
        player().totalProperty = {1000.f, 50.f, 20.f};
        player().curBlood = 300.f;
        player().rage = 40.f;
    }

    // Enters the town hub and waits until the transition's curtain has gone.
    void enterTown() {
        enterScene(SCENE_SELECT);
        stepSeconds(SceneManager::kInHold + SceneManager::kInCurtainFade + 0.1f);
        sent.clear();
    }
    static SelectForm* town() { return SelectForm::getInstance(); }

    // The NPC tags shown in the places of a slot image, in place order.
    static std::vector<int> shownTags(int slot) {
        std::vector<int> tags;
        for (int i = 1; i <= SelectForm::kPlaceCount; ++i) {
            engine::Node* const place =
                engine::ui::seekNodeByName(town()->slotImage(slot), "Panel_pos_" + std::to_string(i));
            if (place != nullptr && place->isVisible()) {
                tags.push_back(place->getTag());
            }
        }
        return tags;
    }
    static engine::Node* place(int i) {
        return engine::ui::seekNodeByName(town()->slotImage(SelectForm::NPC_CURRENT), "Panel_pos_" + std::to_string(i));
    }
    static engine::Node* centreBox() {
        return engine::ui::seekNodeByName(town()->slotImage(SelectForm::NPC_CURRENT), "Panel_box");
    }
    static mySpine* chest() {
        engine::Node* const box = centreBox();
        return box != nullptr ? dynamic_cast<mySpine*>(box->getChildByTag(SelectForm::kChestTag)) : nullptr;
    }
    static std::string playing(const mySpine* skeleton) {
        const auto* const entry = skeleton != nullptr ? skeleton->getCurrent(0) : nullptr;
        return entry != nullptr ? entry->getAnimationName() : std::string();
    }

    // A drag through the event dispatcher from a point by `dx`, in five moves.
    static bool dragFrom(const engine::Vec2& from, float dx) {
        return engine::Director::getInstance()->getEventDispatcher()->drag(from, from + engine::Vec2(dx, 0.f), 5);
    }
    // A point of the NPC panel outside the group pictures.
    static engine::Vec2 panelPoint() { return engine::Vec2(320.f, 1060.f); }
    // A point of the centre group's picture outside its NPC places.
    static engine::Vec2 picturePoint() {
        engine::Node* const image = town()->slotImage(SelectForm::NPC_CURRENT);
        return image->convertToWorldSpace(engine::Vec2(470.f, 400.f));
    }

    // A hint icon of the tag, handed to the screen's hint handler as a tap's end.
    void tapHint(int tag) {
        engine::ui::ImageView* const icon = engine::ui::ImageView::create();
        icon->setTag(tag);
        town()->onNPCTipSelectBtnClick(icon, engine::ui::TouchEventType::Ended);
    }
    static const std::vector<int>& requested() { return UIFactory::instance()->pendingScreenRequests(); }

    int reached = 99;
};

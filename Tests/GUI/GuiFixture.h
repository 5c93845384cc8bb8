// A running scene in a 640 x 1136 design space, stepped by hand, with the tables, the layouts,
// fresh framework singletons and a user-default store in a temporary folder of its own for every
// test (ctest runs tests as parallel processes, which must not share the store that holds the
// sound switches). A fixture that chose its own store before this set-up keeps it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/QelActions.h"
#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Engine/Audio.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/FileUtils.h"
#include "Engine/NotificationCenter.h"
#include "Engine/System.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UserDefault.h"
#include "Engine/support/ServiceTestSupport.h"
#include "GUI/Form.h"
#include "GUI/GuiServices.h"
#include "GUI/Notifications.h"
#include "GUI/SceneBase.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Net/NetUiHooks.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "GameSingletons.h"

class TestScene : public SceneBase {
public:
    static TestScene* make() {
        TestScene* const scene = new TestScene();
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        return scene;
    }
};

// A screen of any id with nothing of its own.
template <int Id>
class PlainForm : public Form {
public:
    static constexpr int kWindowId = Id;
    PlainForm() : Form(Id) {}
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        useOwnStore();
        resetAll();
        engine::FileUtils* const files = engine::FileUtils::getInstance();
        files->setResourceRoot(QEL_SOURCE_DIR "/Data");
        files->setSearchPaths({"res", "Config", "Sound"});
        engine::Director* const director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(640, 1136));
        director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
        QelLayout::QelLayoutInit();
        for (int id : {SCENE_LOGO, SCENE_HOME, SCENE_SELECT, SCENE_PLAY, SCENE_REST}) {
            SceneManager::instance()->registerSceneFactory(static_cast<ESceneID>(id), [] { return TestScene::make(); });
        }
        enterScene(SCENE_SELECT);
    }

    void TearDown() override {
        resetAll();
        if (ownStore_) {
            engine::UserDefault::getInstance()->reset();
        }
    }

    // Points the store at this test's folder unless a derived fixture chose another file first.
    void useOwnStore() {
        engine::UserDefault* const store = engine::UserDefault::getInstance();
        const std::string chosen = store->getFilePath();
        const std::string own = temp_.file("userdefault.json");
        store->reset();
        ownStore_ = chosen == store->getFilePath() || chosen == own;
        store->setFilePath(ownStore_ ? own : chosen);
    }

    static void resetAll() {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::current().drain();
        SceneManager::destroyInstance();
        game::destroyServiceSingletons();
        engine::NotificationCenter::getInstance()->reset();
        engine::AudioEngine::getInstance()->reset();
        engine::ui::LayoutLoader::purgeCache();
        engine::sys::reset();
        guiServices().reset();
        net::setNetUiHooks(nullptr);
        QelLayout::QelLayoutReset();
    }

    // Switches to the scene and lets the switch take place.
    void enterScene(int id) {
        SceneManager::instance()->onStatusChanged(id);
        step(1);
    }

    static void step(int frames, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(dt);
        }
    }
    static void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.f + 0.5f)); }

    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
    static Form* open(int id) { return UIManager::instance()->findForm(id); }

    // Taps the centre of a node through the event dispatcher.
    static bool tapNode(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
        return engine::Director::getInstance()->getEventDispatcher()->tap(centre);
    }

    // Every post of the given notifications while the recorder lives.
    struct PostRecorder {
        std::vector<std::string> posts;
        NotificationObservers observers;
        explicit PostRecorder(std::initializer_list<Notification<void>> events) {
            for (const Notification<void>& event : events) {
                observers.observe(event, [this, name = event.name] { posts.push_back(name); });
            }
        }
    };

private:
    testsupport::TempDir temp_;
    bool ownStore_ = false;
};

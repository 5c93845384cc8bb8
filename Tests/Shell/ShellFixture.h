// The application shell on the repository's data set: the Java side with the scripted platform
// SDK, an empty user-default store in a temporary folder of the test's own, a fixed clock and
// random stream, and every singleton of the game destroyed before and after each test. `launch` starts the game as the
// engine does on a device of the given size; `step` and `stepSeconds` run the main loop.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"
#include "AppDelegate.h"
#include "Common/QelLayout.h"
#include "Config/ConfigDataCenter.h"
#include "Engine/Audio.h"
#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/FileUtils.h"
#include "Engine/HttpClient.h"
#include "Engine/NotificationCenter.h"
#include "Engine/Scene.h"
#include "Engine/System.h"
#include "Engine/UIHelper.h"
#include "Engine/UILayoutLoader.h"
#include "Engine/UserDefault.h"
#include "Engine/support/ServiceTestSupport.h"
#include "GUI/Form.h"
#include "GUI/SceneBase.h"
#include "GUI/GuiServices.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Login.h"
#include "Logic/Player.h"
#include "Net/HttpProxy.h"
#include "Net/NetUiHooks.h"
#include "Net/SocketProxy.h"
#include "SDK/SDKMgr.h"
#include "SDK/SDKTalkingData.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Spine/SpineCache.h"
#include "GameWiring.h"
#include "GameSingletons.h"

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetWorld();
        engine::UserDefault::getInstance()->setFilePath(store_);
        engine::sys::setFixedTime(1700000000);
        engine::sys::srand48(7);
        script->versionCode = 23;
        script->deviceId = "dev-9";
        script->onLogin = [this] { ++platformLogins; };
        jni::installSdkApi(script);
        jni::installTalkingData();
    }
    void TearDown() override {
        app_.reset();
        resetWorld();
    }

    static void resetWorld() { game::resetProcess(QEL_SOURCE_DIR "/Data"); }

    // Starts the game on a device surface of this size (none: the desktop window).
    void launch(engine::Size surface = engine::Size(640, 1136), bool hasSurface = true) {
        app_ = std::make_unique<AppDelegate>();
        if (hasSurface) {
            app_->setSurfaceSize(surface);
        }
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }

    static void step(int frames, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(dt);
        }
    }
    static void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.f + 0.5f)); }

    static std::string runningSceneName() {
        const engine::Scene* const scene = engine::Director::getInstance()->getRunningScene();
        return scene != nullptr ? scene->getName() : std::string();
    }
    static int sceneId() { return SceneManager::instance()->getCurrentSceneId(); }
    static Form* open(int id) { return UIManager::instance()->findForm(id); }
    static Player* player() { return EntityMgr::instance()->getPlayer(); }

    static bool tapNode(engine::Node* node) {
        if (node == nullptr) {
            return false;
        }
        const engine::Size size = node->getContentSize();
        const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
        return engine::Director::getInstance()->getEventDispatcher()->tap(centre);
    }
    static engine::Node* find(engine::Node* root, const char* name) {
        return root != nullptr ? engine::ui::seekNodeByName(root, name) : nullptr;
    }

    // The first node of the name whose whole ancestry below `root` is visible (boxes keep one
    // copy of their buttons per background and show one of them).
    static engine::Node* findShown(engine::Node* root, const char* name) {
        if (root == nullptr || !root->isVisible()) {
            return nullptr;
        }
        if (root->getName() == name) {
            return root;
        }
        for (engine::Node* const child : root->getChildren()) {
            if (engine::Node* const found = findShown(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // The web login answer given as JSON text.
    static void answerWebLogin(const char* json) {
        rapidjson::Document document;
        document.Parse(json);
        ASSERT_FALSE(document.HasParseError()) << json;
        player()->getLogin()->loginServerCallback(true, document, nullptr);
    }

    // Logo fades with the story already seen: the home scene runs afterwards.
    void reachHome() {
        engine::UserDefault::getInstance()->setBoolForKey("ShowedFirstStoryStatus", true);
        launch();
        stepSeconds(5.4f);
        step(2);
        ASSERT_EQ(runningSceneName(), "HomeScene");
    }

    std::shared_ptr<jni::SdkApiScript> script = std::make_shared<jni::SdkApiScript>();
    int platformLogins = 0;
    std::unique_ptr<AppDelegate> app_;
    // A folder of this test's own (the process id is in its name): ctest runs the tests as
    // parallel processes, which must not share one user-default file.
    testsupport::TempDir temp_;
    const std::string store_ = temp_.file("userdefault.json");
};

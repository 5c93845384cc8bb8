// The SDK tests' world: a fresh Java side with the scripted platform SDK and the analytics class,
// a fresh director and SDK manager, the game's data folder, and a stand-in login service that
// records what the SDK manager asks of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"
#include "Config/ConfigDataCenter.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/NotificationCenter.h"
#include "GUI/SceneBase.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "SDK/SDKLoginService.h"
#include "SDK/SDKMgr.h"
#include "SDK/SDKTalkingData.h"
#include "SceneManager.h"
#include "Engine/support/ServiceTestSupport.h"
#include "GameSingletons.h"

class FakeLoginService : public SDKLoginService {
public:
    bool hasWebLoginAnswer() const override { return answered; }
    void setSDKLoginState(int value) override { state = value; }
    int getSDKLoginState() const override { return state; }
    void onLoginServer(std::string markId) override { webLogins.push_back(markId); }
    const std::string& getUserId() const override { return userId; }

    bool answered = false;
    int state = 0;
    std::string userId = "u-7";
    std::vector<std::string> webLogins;
};

class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::useGameData();
        resetWorld();
        jni::installSdkApi(script);
        jni::installTalkingData();
        SDKMgr::instance()->setLoginService(&login);
    }
    void TearDown() override {
        resetWorld();
        engine::FileUtils::getInstance()->reset();
    }

    static void resetWorld() {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::current().drain();
        SceneManager::destroyInstance();
        game::destroyServiceSingletons();
        engine::NotificationCenter::getInstance()->reset();
        jni::JavaSide::getInstance().reset();
    }

    // Steps the director `frames` times by `dt` seconds.
    static void step(int frames, float dt = 1.f / 60) {
        for (int i = 0; i < frames; ++i) {
            engine::Director::getInstance()->mainLoop(dt);
        }
    }

    static std::vector<jni::JavaCall> callsTo(const char* className, const char* method) {
        return jni::JavaSide::getInstance().callsTo(className, method);
    }

    std::shared_ptr<jni::SdkApiScript> script = std::make_shared<jni::SdkApiScript>();
    FakeLoginService login;
};

// A running scene of the game (the current scene of the scene manager).
class TestScene : public SceneBase {
public:
    static TestScene* make() {
        TestScene* const scene = new TestScene();
        scene->init();
        engine::Director::getInstance()->runWithScene(scene);
        scene->release();
        return scene;
    }
};

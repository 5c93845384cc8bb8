// The player model's fixture plus what the login service talks to: a running scene for its boxes,
// the Java side with the scripted platform SDK (version code 23, device "dev-9", platform 7), and
// fresh screen, SDK, socket and HTTP singletons.
#pragma once

#include <memory>

#include "Android/JavaClasses.h"
#include "Android/Jni.h"
#include "Engine/Ref.h"
#include "GUI/SceneBase.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "LogicFixture.h"
#include "Logic/Login.h"
#include "Net/HttpProxy.h"
#include "Net/SocketProxy.h"
#include "SDK/SDKMgr.h"
#include "SceneManager.h"
#include "GameSingletons.h"
#include "GameWiring.h"

class LoginScene : public SceneBase {
public:
    static void run() {
        LoginScene* const scene = new LoginScene();
        scene->init();
        engine::Director::getInstance()->runWithScene(scene);
        scene->release();
    }
};

class LoginFixture : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        resetLoginWorld();
        script->versionCode = 23;
        script->deviceId = "dev-9";
        jni::installSdkApi(script);
        SDKMgr::instance()->setPlatformId(7);
        LoginScene::run();
        // The login service's boxes, exit window and title-screen test reach the real screens.
        wiring::installScreenCalls();
    }
    void TearDown() override {
        resetLoginWorld();
        LogicFixture::TearDown();
    }
    static void resetLoginWorld() {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::current().drain();
        SceneManager::destroyInstance();
        game::destroyServiceSingletons();
        jni::JavaSide::getInstance().reset();
    }

    Login& login() { return *player().getLogin(); }

    // The web login answer given as JSON text.
    void answer(const char* json) {
        rapidjson::Document document;
        document.Parse(json);
        ASSERT_FALSE(document.HasParseError()) << json;
        login().loginServerCallback(true, document, nullptr);
    }

    static bool isOpen(int windowId) { return UIManager::instance()->findForm(windowId) != nullptr; }

    std::shared_ptr<jni::SdkApiScript> script = std::make_shared<jni::SdkApiScript>();
};

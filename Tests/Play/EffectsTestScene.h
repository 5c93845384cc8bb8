// A running scene over the game's data set, stepped by hand at a fixed step, for the battle's
// words, effects and projectiles: the tables and skeletons of Data/, a fresh skeleton cache and
// table cache for every test, and a stage node in the running scene that holds what a test builds.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "Config/ConfigDataCenter.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/Node.h"
#include "Engine/Scene.h"
#include "Engine/System.h"
#include "Engine/Texture.h"
#include "Spine/SpineCache.h"

class EffectsTestScene : public ::testing::Test {
protected:
    // A step that the engine's float clock adds up exactly enough (ends land within 1e-5 s).
    static constexpr float kStep = 0.1f;

    void SetUp() override {
        resetAll();
        engine::FileUtils* const files = engine::FileUtils::getInstance();
        files->setResourceRoot(QEL_SOURCE_DIR "/Data");
        files->setSearchPaths({"res", "Config"});
        engine::Director* const director = engine::Director::getInstance();
        director->runWithScene(engine::Scene::create());
        stage = engine::Node::create();
        director->getRunningScene()->addChild(stage);
        step(1);
    }

    void TearDown() override { resetAll(); }

    static void resetAll() {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::current().drain();
        SpineCache::destroyInstance();
        ConfigDataCenter::destroyInstance();
        engine::TextureCache::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        engine::sys::reset();
    }

    static void step(int frames, float dt = kStep) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
    }
    // Frames of kStep covering `seconds`.
    static int framesFor(float seconds) { return static_cast<int>(std::lround(seconds / kStep)); }

    engine::Node* stage = nullptr;
};

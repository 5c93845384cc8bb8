// A running scene on a fresh director with the test images and layouts of Tests/UI/data as the
// resource root, and helpers to place widgets and step frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Director.h"
#include "Engine/EventDispatcher.h"
#include "Engine/FileUtils.h"
#include "Engine/Log.h"
#include "Engine/Scene.h"
#include "Engine/Texture.h"
#include "Engine/UILayoutLoader.h"

class UiFixture : public ::testing::Test {
protected:
    // The engine's singletons outlive a single test, so what an earlier test left is cleared
    // first. A subclass with its own SetUp must call this one before it uses the scene.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(QEL_SOURCE_DIR "/Tests/UI/data");
        engine::ui::LayoutLoader::purgeCache();
        // The sink holds this fixture's address, so TearDown has to put the old one back.
        previousSink = engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string& line) {
            if (level >= engine::LogLevel::Warn) errors.push_back(line);
        });
        restartScene();
    }

    // A fresh director running a new, empty scene.
    void restartScene() {
        engine::Director::getInstance()->reset();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // Fetched again after the reset, so that scene and dispatcher belong to the same run.
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
    }

    // The log sink goes back last, so warnings from the resets still reach this fixture's list.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::ui::LayoutLoader::purgeCache();
        engine::TextureCache::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        engine::setLogSink(previousSink);
    }

    // Steps the director directly without waiting: 30 default frames are half a second of engine
    // time.
    void frames(int count, float dt = 1.f / 60) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(dt);
    }

    bool loggedContaining(const std::string& part) const {
        for (const std::string& line : errors) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    engine::Scene* scene = nullptr;
    engine::EventDispatcher* dispatcher = nullptr;
    // Warnings and worse, piling up over the test; clear it before checking a later step by
    // itself.
    std::vector<std::string> errors;
    engine::LogSink previousSink;
};

// A fresh player model on the repository's data set: the file layer as the game sets it up, an
// empty user-default store in a temporary file of this process's own, a fixed clock, a fake
// connection that records what the model sends, and a fake screen side. Every singleton the
// model touches is reset before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Config/ConfigDataCenter.h"
#include "Engine/Director.h"
#include "Engine/FileUtils.h"
#include "Engine/NotificationCenter.h"
#include "Engine/Scheduler.h"
#include "Engine/System.h"
#include "Engine/UserDefault.h"
#include "GUI/Notifications.h"
#include "Logic/EntityMgr.h"
#include "Logic/LogicPorts.h"
#include "Logic/Player.h"
#include "Net/INetPacket.h"
#include "Engine/support/ServiceTestSupport.h"
#include "GameSingletons.h"

struct SentMessage {
    std::string name;
    std::string text;  // debug text
    bool dropWhenOffline;
};

class LogicFixture : public ::testing::Test {
protected:
    static constexpr long long kStartTime = 1700000000;

    void SetUp() override {
        testsupport::useGameData();
        game::destroyServiceSingletons();
        engine::Director::getInstance()->reset();
        engine::NotificationCenter::getInstance()->reset();
        engine::sys::reset();
        engine::sys::setFixedTime(kStartTime);
        // One file per process: ctest runs the tests (and other build trees) side by side.
        store_ = ::testing::TempDir() + "qel_logic_userdefault_" + std::to_string(::getpid()) + ".json";
        std::remove(store_.c_str());
        engine::UserDefault::getInstance()->reset();
        engine::UserDefault::getInstance()->setFilePath(store_);
        installFakes();
    }

    void TearDown() override {
        game::destroyServiceSingletons();
        logic::resetPorts();
        engine::NotificationCenter::getInstance()->reset();
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->reset();
        std::remove(store_.c_str());
        engine::sys::reset();
        engine::FileUtils::getInstance()->reset();
    }

    void installFakes() {
        logic::NetPort& net = logic::netPort();
        net.send = [this](INetPacket& message, bool drop) {
            sent.push_back({message.PacketName(), message.tostring(), drop});
        };
        net.isConnected = [this] { return connected; };
        net.close = [this] {
            ++closes;
            connected = false;
        };
        net.setOnline = [this](bool value) { online = value; };
        net.reSend = [this] { ++reSends; };
        logic::ScreenPort& screens = logic::screenPort();
        screens.isWindowOpen = [this](int id) {
            for (const int open : openWindows) {
                if (open == id) {
                    return true;
                }
            }
            return false;
        };
        screens.hideWaitingForm = [this] { ++waitingHidden; };
        screens.showExitWindow = [this](const char* id) { exitWindows.push_back(id); };
        // The open title screen starts the game when its player data arrives.
        screenEvents.observe(WINDOW_DATA_ARRIVED, [this](const WindowData& data) {
            gameStarts += data.windowId == WINDOW_HOME ? 1 : 0;
        });
    }

    Player& player() { return *EntityMgr::instance()->createPlayer(); }

    // Counts posts of a notification from now on.
    int* watch(const std::string& name) {
        counters_.push_back(std::make_unique<int>(0));
        int* const counter = counters_.back().get();
        engine::NotificationCenter::getInstance()->addObserver(
            counter, [counter](void*) { ++*counter; }, name);
        return counter;
    }

    int sentCount(const std::string& name) const {
        int n = 0;
        for (const SentMessage& message : sent) {
            n += message.name == name ? 1 : 0;
        }
        return n;
    }

    // Steps the director's clock and the fixed wall clock together, one second at a time.
    void runSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            engine::sys::advanceTime(1);
            engine::Director::getInstance()->getScheduler()->update(1.0f);
        }
    }

    std::vector<SentMessage> sent;
    bool connected = false;
    bool online = false;
    int closes = 0;
    int reSends = 0;
    int gameStarts = 0;
    int waitingHidden = 0;
    std::vector<int> openWindows;
    std::vector<std::string> exitWindows;
    // What the screens observe; registered after each set-up's reset of the notification centre.
    NotificationObservers screenEvents;

private:
    std::string store_;
    std::vector<std::unique_ptr<int>> counters_;
};

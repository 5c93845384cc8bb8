// Frames paced as the host's fast run paces them, against the local game server: an answer that
// arrives while a frame runs, before that frame's dispatch, is handed on at the next frame however
// soon it came, so every run sees it at the same frame. In real-time play it is handed on by the
// first dispatch that finds it, as before.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Engine/Director.h"
#include "Engine/Scheduler.h"
#include "Engine/System.h"
#include "Engine/support/FramePump.h"
#include "FixedStepPacer.h"
#include "HostTrace.h"
#include "Logic/MessageRegistry.h"
#include "Net/Messages.h"
#include "Net/SocketProxy.h"
#include "TestServer/GameServer.h"
#include "TestServer/NetworkSettle.h"

namespace {

constexpr double kStep = 1.0 / 60;

struct Pacing {
    const char* name;
    bool paced;
    long answerFrame;  // the frame whose dispatch hands the heartbeat's answer on
};
void PrintTo(const Pacing& pacing, std::ostream* out) { *out << pacing.name; }

class PacedFrames : public ::testing::TestWithParam<Pacing> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start());
        proxy()->setEndpointSource([this]() -> std::optional<SocketProxy::ServerEndpoint> {
            return SocketProxy::ServerEndpoint{"127.0.0.1", server_.port(), 200};
        });
        proxy()->setDecodedKeys(&logic::isHandledKey);
        proxy()->setDispatchFunction([this](INetPacket& message) {
            handled_.emplace_back(message.PacketName(), frame_);
            return true;
        });
        ASSERT_TRUE(proxy()->run());
    }
    void TearDown() override {
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        SocketProxy::destroyInstance();
        server_.stop();
        engine::sys::useRealTime();
    }

    static SocketProxy* proxy() { return SocketProxy::instance(); }

    testserver::GameServer server_;
    long frame_ = 0;
    std::vector<std::pair<std::string, long>> handled_;
};

TEST_P(PacedFrames, AnAnswerArrivingMidFrameWaitsForTheNextFrameOnlyWhenPaced) {
    HostTrace trace("");
    std::optional<FixedStepPacer> pacer;  // none in real-time play
    if (GetParam().paced) {
        pacer.emplace(1700000000, kStep, [this] { return testserver::isNetworkSettled(*proxy(), server_); }, trace);
    }
    engine::Scheduler* const scheduler = engine::Director::getInstance()->getScheduler();
    // An update of the first frame, which runs before the proxy's dispatch in that frame: a
    // heartbeat goes out and the frame goes on only once its answer has arrived and waits for
    // dispatch.
    bool arrived = false;
    scheduler->scheduleUpdate(
        [this, &arrived](float) {
            if (frame_ != 1) return;
            req_heartbeat heartbeat;
            proxy()->sendPacket(&heartbeat, true);
            const auto limit = std::chrono::steady_clock::now() + testsupport::kPumpLimit;
            while (proxy()->receivedQueueSize() == 0 && std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            arrived = proxy()->receivedQueueSize() == 1;
        },
        this, 0, false);
    for (frame_ = 1; frame_ <= 3; ++frame_) {
        if (pacer) pacer->beforeFrame(frame_);
        scheduler->update(static_cast<float>(kStep));
    }
    ASSERT_TRUE(arrived) << "the answer did not arrive within the first frame";
    const std::vector<std::pair<std::string, long>> expected = {{"ack_heartbeat", GetParam().answerFrame}};
    EXPECT_EQ(handled_, expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, PacedFrames,
                         ::testing::Values(Pacing{"Paced", true, 2}, Pacing{"RealTime", false, 1}),
                         [](const ::testing::TestParamInfo<Pacing>& info) { return std::string(info.param.name); });

}  // namespace

// Transport speed on loopback: the round trip of one request through the client's queues and
// network thread, the local game server and `dispatch` (median and 99th percentile are reported
// by the repetitions' statistics), and how many received messages per second `dispatch` hands to
// the main thread after a burst from the server, and how long a login takes from the connect to
// its answer (a login whose request waited for the network thread's idle sleep shows as slow).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "Engine/Director.h"
#include "Engine/Log.h"
#include "Engine/Scheduler.h"
#include "Logic/MessageRegistry.h"
#include "Net/LoginSignature.h"
#include "Net/Messages.h"
#include "Net/NetUiHooks.h"
#include "Net/SocketProxy.h"
#include "TestServer/GameServer.h"

namespace {

struct Loop {
    Loop() {
        engine::setLogLevel(engine::LogLevel::Warn);
        server.tokens()->remember("10001", "tok");
        server.start();
        server.editState([](testserver::PlayerState& state) { state.setBalances(2000000000, 0, 0); });
        SocketProxy* proxy = SocketProxy::instance();
        proxy->setEndpointSource([this]() -> std::optional<SocketProxy::ServerEndpoint> {
            return SocketProxy::ServerEndpoint{"127.0.0.1", server.port(), 200};
        });
        proxy->setDecodedKeys(&logic::isHandledKey);
        proxy->setDispatchFunction([this](INetPacket& message) {
            if (dynamic_cast<ack_login_server*>(&message) != nullptr) SocketProxy::instance()->setOnline(true);
            ++handled;
            return true;
        });
        proxy->run();
        req_login_server login;
        login.user_id = "10001";
        login.login_sign = net::loginSignature("tok", "10001");
        proxy->sendPacket(&login, true);
        waitFor(1);
    }
    ~Loop() {
        SocketProxy::destroyInstance();
        server.stop();
    }
    // Runs the main thread's frame work until `count` messages have been handled.
    void waitFor(long count) {
        while (handled < count) SocketProxy::instance()->dispatch(0.f);
    }
    testserver::GameServer server;
    long handled = 0;
};

void BM_RoundTrip(benchmark::State& state) {
    Loop loop;
    std::vector<double> micros;
    req_equip_strengthen request;
    request.gold_cost = 1;
    request.material.key = -1;
    request.worn_entry.key = -1;
    request.bag_entry.key = -1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SocketProxy::instance()->sendPacket(&request, false);
        loop.waitFor(loop.handled + 1);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_ConnectToLoginAnswer(benchmark::State& state) {
    Loop loop;
    SocketProxy* const proxy = SocketProxy::instance();
    req_login_server login;
    login.user_id = "10001";
    login.login_sign = net::loginSignature("tok", "10001");
    std::vector<double> millis;
    for (auto _ : state) {
        proxy->close();
        const auto start = std::chrono::steady_clock::now();
        proxy->connect();
        proxy->sendPacket(&login, true);
        loop.waitFor(loop.handled + 1);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const auto slow = std::count_if(millis.begin(), millis.end(), [](double ms) { return ms > 250.0; });
    state.counters["slow_logins_pct"] = millis.empty() ? 0.0 : 100.0 * static_cast<double>(slow) / millis.size();
    std::sort(millis.begin(), millis.end());
    if (!millis.empty()) state.counters["median_ms"] = millis[millis.size() / 2];
}
BENCHMARK(BM_ConnectToLoginAnswer)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_BurstToMainThread(benchmark::State& state) {
    Loop loop;
    const int burst = static_cast<int>(state.range(0));
    std::vector<char> frames;
    const std::vector<char> one = testserver::rawFrame(4, 1, {});
    for (int i = 0; i < burst; ++i) frames.insert(frames.end(), one.begin(), one.end());
    for (auto _ : state) {
        const long target = loop.handled + burst;
        loop.server.pushRaw(frames);
        loop.waitFor(target);
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_BurstToMainThread)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Throughput of the protocol serialiser on two representative messages: the login answer that
// carries the whole saved state, and a 150-entry common-bag order request. Each encode and decode
// benchmark reports ns per message (the time column), MB/s (bytes_per_second) and the ratio to a
// plain memcpy of the same bytes (vs_memcpy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Net/ByteArray.h"
#include "Net/Messages.h"

namespace {

// Builds two sample messages, encodes each into a byte vector, and times encoding, decoding and
// plain copying of those bytes. The message builders run before any timed loop, and the encoded
// vector supplies both the decode input and the byte count behind the rates. Encode and decode
// share one timing helper, which first measures a copy of the same bytes as its yardstick. The
// copy benchmarks use the library's own timing instead.
std::string itemString(int index) {
    return std::to_string(index) + "|0|" + std::to_string(1000 + index) + "|1|0|3|{11,12,13}|{40,25,7}|{}";
}

// The comma is left off after the last number, so a count of 3 gives "{0.5,3.5,6.5}" and 0 gives
// "{}".
std::string floatList(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += std::to_string(i * 3) + ".5" + (i + 1 < count ? "," : "");
    return text + "}";
}

ack_login_info loginInfo() {
    ack_login_info info;
    info.gold = 123456;
    info.level = 35;
    info.blood = 4200.0f;
    info.current_property = floatList(36);
    info.total_property = floatList(36);
    info.star_property = floatList(12);
    info.set_bonus_property = floatList(22);
    info.nickname = "hero";
    for (int i = 0; i < 60; ++i) info.common_bag.push_back({i, itemString(i)});
    for (int i = 0; i < 20; ++i) info.star_bag.push_back({i, itemString(i)});
    for (int i = 0; i < 6; ++i) info.worn_equipment.push_back({i, itemString(i)});
    for (int i = 0; i < 5; ++i) info.worn_star_items.push_back({i, itemString(i)});
    info.chapter_levels = "{12,8,3,0,0,0,0,0,0,0}";
    info.mission_status = "{1,1,2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}";
    info.good_boxes = "{2,500,0};{1,17,3}";
    return info;
}

req_ptbag_sort bagOrder() {
    req_ptbag_sort sort;
    for (int i = 0; i < 150; ++i) sort.entries.push_back({i, itemString(i)});
    return sort;
}

// Takes a non-const reference because encode is called on the message itself. The result is a copy
// of the written range, so it outlives the local buffer.
std::vector<char> encoded(INetPacket& message) {
    ByteArray out(nullptr, 0);
    message.encode(out);
    return std::vector<char>(out.base(), out.wr_ptr());
}

double memcpyNs(const std::vector<char>& bytes) {
    std::vector<char> target(bytes.size());
    constexpr int kRounds = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        // These two barriers make the compiler treat the copied bytes as used; without them it
        // could drop the copies and report almost no time.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

template <class Operation>
void run(benchmark::State& state, const std::vector<char>& bytes, Operation operation) {
    // Measured before either clock starts, so the 20,000 yardstick copies count towards neither
    // the reported time nor the ratio.
    const double copyNs = memcpyNs(bytes);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) operation();
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
    // Total time is divided by iterations, then by the cost of one copy: 1,000,000 ns over 2,000
    // iterations is 500 ns each, and against a 50 ns copy the ratio is 10.
    state.counters["vs_memcpy"] = ns / static_cast<double>(state.iterations()) / copyNs;
}

template <class Message>
void encodeBenchmark(benchmark::State& state, Message message) {
    const std::vector<char> bytes = encoded(message);
    ByteArray out(nullptr, 0);
    run(state, bytes, [&] {
        // One buffer serves all iterations, so the write position goes back to the start first;
        // otherwise each message would land after the previous one and the buffer would keep
        // growing.
        out.rollbackWrite(0);
        message.encode(out);
        benchmark::DoNotOptimize(out.wr_ptr());
    });
}

template <class Message>
void decodeBenchmark(benchmark::State& state, Message message) {
    const std::vector<char> bytes = encoded(message);
    run(state, bytes, [&] {
        // A fresh reader and message per iteration start each decode from the first byte with
        // empty containers. Their construction and destruction are therefore part of the measured
        // time.
        ByteArray in(bytes.data(), static_cast<int>(bytes.size()), ByteArray::ReadOnly{});
        Message decoded;
        decoded.decode(in);
        benchmark::DoNotOptimize(decoded);
    });
}

template <class Message>
void memcpyBenchmark(benchmark::State& state, Message message) {
    const std::vector<char> bytes = encoded(message);
    std::vector<char> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

void BM_EncodeLoginInfo(benchmark::State& state) { encodeBenchmark(state, loginInfo()); }
void BM_DecodeLoginInfo(benchmark::State& state) { decodeBenchmark(state, loginInfo()); }
void BM_MemcpyLoginInfo(benchmark::State& state) { memcpyBenchmark(state, loginInfo()); }
void BM_EncodeBagOrder150(benchmark::State& state) { encodeBenchmark(state, bagOrder()); }
void BM_DecodeBagOrder150(benchmark::State& state) { decodeBenchmark(state, bagOrder()); }
void BM_MemcpyBagOrder150(benchmark::State& state) { memcpyBenchmark(state, bagOrder()); }

BENCHMARK(BM_EncodeLoginInfo);
BENCHMARK(BM_DecodeLoginInfo);
BENCHMARK(BM_MemcpyLoginInfo);
BENCHMARK(BM_EncodeBagOrder150);
BENCHMARK(BM_DecodeBagOrder150);
BENCHMARK(BM_MemcpyBagOrder150);

}  // namespace

BENCHMARK_MAIN();

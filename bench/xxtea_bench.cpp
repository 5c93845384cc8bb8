// XXTEA decryption throughput of resource-sized buffers against a plain copy of the same bytes.
// Each run reports bytes per second; the decryption runs also report "x_copy", how many times
// longer decryption takes than memcpy of the same bytes, both timed side by side in this process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Engine/FileUtils.h"

namespace {

const std::string kKey = "benchkey";

std::vector<uint8_t> plainBytes(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    return bytes;
}

template <class Work>
double secondsPerRun(int repeats, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / repeats;
}

// Decryption time over copy time for buffers of `size` bytes, measured once per size.
double decryptOverCopy(std::size_t size) {
    static std::map<std::size_t, double> ratios;
    const auto known = ratios.find(size);
    if (known != ratios.end()) return known->second;

    const std::vector<uint8_t> plain = plainBytes(size);
    const std::vector<uint8_t> cipher = engine::xxtea::encrypt(plain.data(), plain.size(), kKey);
    std::vector<uint8_t> target(size);
    std::vector<uint8_t> out;
    const int decryptRepeats = static_cast<int>(std::max<std::size_t>(4, (8u << 20) / size));
    const double decrypt = secondsPerRun(decryptRepeats, [&] {
        benchmark::DoNotOptimize(engine::xxtea::decrypt(cipher.data(), cipher.size(), kKey, out));
        benchmark::ClobberMemory();
    });
    const double copy = secondsPerRun(decryptRepeats * 64, [&] {
        std::memcpy(target.data(), plain.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    });
    return ratios[size] = decrypt / copy;
}

void BM_Copy(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    const std::vector<uint8_t> source = plainBytes(size);
    std::vector<uint8_t> target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_XxteaDecrypt(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    const std::vector<uint8_t> plain = plainBytes(size);
    const std::vector<uint8_t> cipher = engine::xxtea::encrypt(plain.data(), plain.size(), kKey);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::xxtea::decrypt(cipher.data(), cipher.size(), kKey, out));
        benchmark::DoNotOptimize(out.data());
    }
    if (out != plain) state.SkipWithError("decryption did not give the plain bytes back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.counters["x_copy"] = decryptOverCopy(size);
}

// 4 KB (a small table), 64 KB (a layout), 1 MB (a large image).
BENCHMARK(BM_Copy)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_XxteaDecrypt)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();

// Loading every design table cold through the table cache, against parsing the same bytes with
// rapidjson directly. The ratio of the two is the overhead of the access layer (file lookup through
// the search paths, the read, the cache entry); it is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Config/ConfigDataCenter.h"
#include "Engine/FileUtils.h"

namespace {

void setUpFiles() {
    engine::FileUtils* const files = engine::FileUtils::getInstance();
    files->reset();
    files->setResourceRoot(QEL_SOURCE_DIR "/Data");
    files->setSearchPaths({"res", "Config", "Sound"});
}

double gCacheSeconds = 0;
double gDirectSeconds = 0;

void BM_LoadAllTablesCold(benchmark::State& state) {
    setUpFiles();
    for (auto _ : state) {
        JsonReader::destroyInstance();
        for (const TableFile& file : ConfigDataCenter::tableFiles()) {
            const rapidjson::Document& document = JsonReader::instance()->open(
                file.path, file.shape == TableShape::Array ? JsonRoot::Array : JsonRoot::Object);
            benchmark::DoNotOptimize(&document);
        }
    }
    JsonReader::destroyInstance();
}

void BM_ParseSameBytesDirectly(benchmark::State& state) {
    setUpFiles();
    std::vector<std::string> texts;
    for (const TableFile& file : ConfigDataCenter::tableFiles()) {
        texts.emplace_back();
        engine::FileUtils::getInstance()->readText(file.path, texts.back());
    }
    for (auto _ : state) {
        for (const std::string& text : texts) {
            rapidjson::Document document;
            document.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(document.IsObject());
        }
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double perIteration = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("LoadAllTablesCold") != std::string::npos) {
                gCacheSeconds = perIteration;
            } else if (run.benchmark_name().find("ParseSameBytesDirectly") != std::string::npos) {
                gDirectSeconds = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(BM_LoadAllTablesCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSameBytesDirectly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (gDirectSeconds > 0) {
        std::printf("cold load of %zu tables through the cache / direct parse of the same bytes: %.2f\n",
                    ConfigDataCenter::tableFiles().size(), gCacheSeconds / gDirectSeconds);
    }
    benchmark::Shutdown();
    return 0;
}

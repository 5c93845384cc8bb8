// Loading every design table cold through the table cache, against reading the same files and
// parsing their bytes with rapidjson directly. The ratio of the two is the overhead of the access
// layer (the search along the paths, the parse's depth cap and memory pools, the cache entry); it
// is printed at the end with what the cached documents' pools reserve against what they use.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Config/ConfigDataCenter.h"
#include "Engine/FileUtils.h"
#include "Engine/JsonParse.h"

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
                file.path, file.root());
            benchmark::DoNotOptimize(&document);
        }
    }
    JsonReader::destroyInstance();
}

void BM_ReadAndParseDirectly(benchmark::State& state) {
    setUpFiles();
    std::vector<std::string> paths;
    for (const TableFile& file : ConfigDataCenter::tableFiles()) {
        paths.push_back(engine::FileUtils::getInstance()->fullPathForFilename(file.path));
    }
    for (auto _ : state) {
        for (const std::string& path : paths) {
            std::string text;
            if (std::FILE* const in = std::fopen(path.c_str(), "rb")) {
                std::fseek(in, 0, SEEK_END);
                text.resize(static_cast<std::size_t>(std::ftell(in)));
                std::fseek(in, 0, SEEK_SET);
                text.resize(std::fread(&text[0], 1, text.size(), in));
                std::fclose(in);
            }
            rapidjson::Document document;
            document.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(document.IsObject());
        }
    }
}

// Seconds per iteration of one benchmark: the mean over its repetitions. The runs of every
// repetition come first, then the aggregates (mean, median, spread) of them; only the mean
// aggregate, or without one the plain runs, say how long an iteration takes.
class MeanSeconds {
public:
    void add(const benchmark::BenchmarkReporter::Run& run) {
        if (run.error_occurred) return;
        const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) {
            if (run.aggregate_name == "mean") mean_ = seconds;
            return;
        }
        sum_ += seconds;
        ++runs_;
    }
    double seconds() const {
        if (mean_ > 0) return mean_;
        return runs_ > 0 ? sum_ / runs_ : 0;
    }

private:
    double mean_ = 0;
    double sum_ = 0;
    int runs_ = 0;
};

// What the pools of all tables, parsed as the cache parses them, reserve against what they hold.
void printPoolUse() {
    setUpFiles();
    std::size_t reserved = 0;
    std::size_t used = 0;
    for (const TableFile& file : ConfigDataCenter::tableFiles()) {
        std::string text;
        std::string error;
        engine::JsonDocument document;
        if (!engine::FileUtils::getInstance()->readText(file.path, text) || !document.parse(text, error)) continue;
        reserved += document.reservedBytes();
        used += document.usedBytes();
    }
    std::printf("memory pools of the %zu tables: %zu KiB reserved, %zu KiB used\n", ConfigDataCenter::tableFiles().size(),
                reserved / 1024, used / 1024);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (name.find("LoadAllTablesCold") != std::string::npos) {
                cache_.add(run);
            } else if (name.find("ReadAndParseDirectly") != std::string::npos) {
                direct_.add(run);
            }
        }
        gCacheSeconds = cache_.seconds();
        gDirectSeconds = direct_.seconds();
        ConsoleReporter::ReportRuns(runs);
    }

private:
    MeanSeconds cache_;
    MeanSeconds direct_;
};

}  // namespace

BENCHMARK(BM_LoadAllTablesCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAndParseDirectly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (gDirectSeconds > 0) {
        std::printf("cold load of %zu tables through the cache / reading and parsing them directly: %.2f\n",
                    ConfigDataCenter::tableFiles().size(), gCacheSeconds / gDirectSeconds);
    }
    printPoolUse();
    benchmark::Shutdown();
    return 0;
}

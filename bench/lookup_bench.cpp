// The record lookup over generated record files of 10, 1,000 and 100,000
// records, the DB_SYSTEM record last, so every lookup reads the whole file.
// The complexity report shows how the cost grows with the record count.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "config/hex_value.h"
#include "config/record_lookup.h"

namespace fs = std::filesystem;

namespace {

// Records the launcher's request passes over (section set, another key, a
// number other than 0), then the one it takes.
std::string RecordFile(long records) {
    const std::string setting = EncipherHexValue("C:\\VESTROPA\\DATA");
    std::string text;
    for (long i = 1; i < records; ++i) {
        text += ";GENERAL;\n" + std::to_string(i) + ";SETTING_" + std::to_string(i) + ";" + setting + "\n";
    }
    text += ";DATABASE;\n" + std::to_string(records) + ";DB_SYSTEM;" + EncipherHexValue("SQLSERVER") + "\n";
    return text;
}

class RecordFiles {
public:
    RecordFiles()
        : directory_(fs::temp_directory_path() / ("vestropa-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(directory_);
    }
    ~RecordFiles() {
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }
    RecordFiles(const RecordFiles&) = delete;
    RecordFiles& operator=(const RecordFiles&) = delete;

    // The file of `records` records, written on first use.
    const std::string& PathFor(long records) {
        auto& path = paths_[records];
        if (path.empty()) {
            path = (directory_ / ("kalverion-" + std::to_string(records) + ".ini")).string();
            std::ofstream(path, std::ios::binary) << RecordFile(records);
        }
        return path;
    }

private:
    fs::path directory_;
    std::map<long, std::string> paths_;
};

// The files of this run, removed at its end.
RecordFiles& Files() {
    static RecordFiles files;
    return files;
}

void Lookup(benchmark::State& state) {
    const std::string& path = Files().PathFor(state.range(0));
    for (auto _ : state) {
        LookupRecordValue("", "DB_SYSTEM", 0, path.c_str());
        benchmark::ClobberMemory();
    }
    if (std::strcmp(ConfigRecord.value, "SQLSERVER") != 0) state.SkipWithError("the lookup missed the record");
    state.SetComplexityN(state.range(0));
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(Lookup)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

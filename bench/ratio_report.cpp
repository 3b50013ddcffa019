#include "bench/ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// The console output as usual, and per benchmark the CPU time per
// iteration: the median aggregate when there is one, else the last run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.report_big_o || run.report_rms) continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedCPUTime();
            } else {
                singles_[name] = run.GetAdjustedCPUTime();
            }
        }
    }

    // Time per iteration of `name` in the time unit of the runs, or < 0.
    double TimeOf(const std::string& name) const {
        if (const auto median = medians_.find(name); median != medians_.end()) return median->second;
        if (const auto single = singles_.find(name); single != singles_.end()) return single->second;
        return -1;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> singles_;
};

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals) {
    // The machine is shared and its load drifts: by default the two sides
    // of a pair run as repetitions in random interleaving and are compared
    // by their medians. Flags given on the command line come later and win.
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> arguments = {argv[0], repetitions, interleaving, aggregatesOnly};
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nratio to OpenSSL (VESTROPA time / OpenSSL time, CPU time per iteration):\n");
    for (const RatioGoal& goal : goals) {
        const double ours = reporter.TimeOf(goal.name + "/vestropa");
        const double theirs = reporter.TimeOf(goal.name + "/openssl");
        if (ours < 0 || theirs <= 0) continue;  // filtered out
        const double ratio = ours / theirs;
        if (goal.goal > 0) {
            std::printf("  %-10s %.3f  (goal <= %.2f: %s)\n", goal.name.c_str(), ratio, goal.goal,
                        ratio <= goal.goal ? "met" : "MISSED");
        } else {
            std::printf("  %-10s %.3f\n", goal.name.c_str(), ratio);
        }
    }
    return 0;
}

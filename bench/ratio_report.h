#pragma once

// Runs the registered benchmarks with the usual console output, then prints
// for each pair "<name>/vestropa" and "<name>/openssl" the ratio of their
// times (ours over OpenSSL's; below 1 means faster) against its goal.

#include <string>
#include <vector>

struct RatioGoal {
    std::string name;  // the pair's common prefix
    double goal;       // the ratio the product must stay at or below; 0 for none
};

// Takes Google Benchmark's usual flags. Uses the median of the repetitions
// when there are several (--benchmark_repetitions), else the single run.
// Returns 0, or 1 on an unrecognised flag.
int RunBenchmarksWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals);

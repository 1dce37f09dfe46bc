#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchkit {

// The usual console table, and the time per iteration of every run kept by function name so
// ratios against a reference measured in the same run can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions the mean stands for the run; otherwise the single run does.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration in the benchmark's own unit; 0 when it did not run or failed.
    double time(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }

    // "<what>: <reference / ours>x <against> (<ours> t, <reference> t per iteration)", the
    // times with `decimals` decimals; nothing when either did not run.
    void printSpeedup(const char* what, const std::string& ours, const std::string& reference,
                      const char* against, int decimals) const {
        auto a = times_.find(ours), b = times_.find(reference);
        if (a == times_.end() || b == times_.end() || a->second <= 0) return;
        std::printf("%s: %.2fx %s (%s %.*f, %s %.*f per iteration)\n", what, b->second / a->second,
                    against, ours.c_str(), decimals, a->second, reference.c_str(), decimals,
                    b->second);
    }

private:
    std::map<std::string, double> times_;
};

// Runs the benchmarks the command line selects into reporter; false when the command line
// holds an argument the library does not know (it has said which).
inline bool RunAll(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}

}  // namespace benchkit

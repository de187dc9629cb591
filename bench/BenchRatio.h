#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

// Runs the registered benchmarks, then prints how many times the mean wall
// time of `measured` is that of `baseline` (matched by part of their names),
// so a run reads as one figure that does not depend on the machine's speed.
inline int runBenchmarksWithRatio(int argc, char **argv, const std::string &measured, const std::string &baseline,
                                  const char *label)
{
    class Reporter : public benchmark::ConsoleReporter {
    public:
        Reporter(std::string measured, std::string baseline)
            : m_measured(std::move(measured)), m_baseline(std::move(baseline))
        {
        }
        void ReportRuns(const std::vector<Run> &runs) override
        {
            for (const Run &run : runs) {
                const double sec = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                if (run.benchmark_name().find(m_measured) != std::string::npos)
                    measuredSec = sec;
                else if (run.benchmark_name().find(m_baseline) != std::string::npos)
                    baselineSec = sec;
            }
            ConsoleReporter::ReportRuns(runs);
        }
        double measuredSec = 0;
        double baselineSec = 0;

    private:
        std::string m_measured;
        std::string m_baseline;
    };

    benchmark::Initialize(&argc, argv);
    Reporter reporter(measured, baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.measuredSec > 0 && reporter.baselineSec > 0)
        std::printf("%s: %.1fx\n", label, reporter.measuredSec / reporter.baselineSec);
    return 0;
}

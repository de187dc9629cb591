#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

// Every benchmark program ends in runBenchmarks(): Google Benchmark's own
// table, then one line per declared ratio (the measured figure, its baseline,
// the ratio and its target) and one line per benchmark that no ratio names.
// A ratio of two figures of the same run does not depend on the machine's
// speed, so the line reads the same on a busy machine and an idle one.
namespace bench
{

// A bound the ratio must keep.
struct Target {
    enum class Op { AtMost, Below, AtLeast } op = Op::AtMost;
    double value = 0; // 0: no target

    bool met(double ratio) const
    {
        switch (op) {
        case Op::AtMost:
            return ratio <= value;
        case Op::Below:
            return ratio < value;
        case Op::AtLeast:
            return ratio >= value;
        }
        return false;
    }
    std::string text() const
    {
        const char *sign = op == Op::AtMost ? "<=" : op == Op::Below ? "<" : ">=";
        char out[32];
        std::snprintf(out, sizeof out, "%s %g", sign, value);
        return out;
    }
};
constexpr Target atMost(double v)
{
    return { Target::Op::AtMost, v };
}
constexpr Target below(double v)
{
    return { Target::Op::Below, v };
}
constexpr Target atLeast(double v)
{
    return { Target::Op::AtLeast, v };
}

// One 60 Hz frame, the budget of everything drawn per frame.
constexpr double kFrameSec = 1.0 / 60;

// A measured benchmark against a baseline, both matched by regular
// expressions (std::regex_search) on the benchmark's name, aggregate rows
// aside. Without a baseline pattern the baseline is the fixed baselineSec.
struct Ratio {
    std::string label;
    std::string measured;
    std::string baseline;
    double baselineSec = 0;
    std::string baselineLabel; // names a fixed baseline
    Target target;
    // Speed: baseline time / measured time (how fast next to the raw thing);
    // otherwise measured time / baseline time.
    bool speed = false;
    // Compare time per item (SetItemsProcessed) instead of per iteration.
    bool perItem = false;
    // Single-threaded work that never waits: its CPU time, which the load of
    // other processes on a shared machine does not stretch as it does the
    // wall time, and of its repetitions the fastest (the least disturbed).
    bool cpuTime = false;
    // Compares this counter, a number of bytes (kept per line, say), instead of a time.
    std::string bytesCounter;
};

// Runs the registered benchmarks long enough to be stable (a second each
// after a warm-up, unless the command line says otherwise), then prints the
// summary lines.
int runBenchmarks(int argc, char **argv, const std::vector<Ratio> &ratios = {});

// The command line with the repetitions of every benchmark run interleaved,
// so that a spell of load on the machine falls on all of them alike; the
// command line's own flags come later and still win. Ends in a null, which
// the count leaves out.
std::vector<char *> withInterleavedRepetitions(int argc, char **argv);

} // namespace bench

// The ratio lines' reporter, compiled once: its regular expressions cost
// every benchmark program seconds of compile when they lived in the header.
#include "BenchRatio.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace bench
{

namespace detail
{

// What the runs of one benchmark name left behind, times in seconds per iteration. A time of -1
// means there is none.
struct Figure {
    std::vector<double> iterationSec; // one per repetition
    std::vector<double> cpuSec; // the same in CPU time
    double medianSec = -1; // the _median aggregate row, when reported
    std::map<std::string, double> counters; // of the last repetition
    // CPU time takes the fastest repetition. Wall time takes the reported median, or works it out
    // from the repetitions: 4, 1, 3, 2 sort to 1, 2, 3, 4 and give (2 + 3) / 2 = 2.5.
    double sec(bool cpuTime) const
    {
        if (cpuTime)
            return cpuSec.empty() ? -1 : *std::min_element(cpuSec.begin(), cpuSec.end());
        if (medianSec >= 0)
            return medianSec;
        if (iterationSec.empty())
            return -1;
        std::vector<double> v = iterationSec;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

// Listens in on the console table: ReportRuns() files each run's figures by benchmark name and
// passes the runs on, and printSummary() looks them up again through find() once everything has
// run.
class Reporter : public benchmark::ConsoleReporter
{
public:
    Reporter(const std::vector<Ratio> &ratios, OutputOptions options)
        : ConsoleReporter(options)
        , m_ratios(ratios)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // A benchmark whose runs all stop here never enters m_order, so a ratio on it reads
            // "not measured".
            if (run.error_occurred || run.iterations <= 0)
                continue;
            // The multiplier is units per second, so dividing by it gives seconds: 2.5 ms / 1000 =
            // 0.0025.
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double sec = run.GetAdjustedRealTime() / unit;
            const auto items = run.counters.find("items_per_second");
            // Turns the rate back into a count: 1,000,000 items a second over 2 s of CPU time in
            // 1,000 iterations is 2,000 items per iteration. 0 stands for no item count.
            const double itemsPerIteration
                = items == run.counters.end() || run.cpu_accumulated_time <= 0
                ? 0
                : items->second.value * run.cpu_accumulated_time / double(run.iterations);
            // The run name carries no aggregate suffix, so the repetitions and their median land
            // in the same Figure.
            const std::string name = run.run_name.str();
            if (m_order.end() == std::find(m_order.begin(), m_order.end(), name))
                m_order.push_back(name);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median")
                    continue; // _mean, _stddev, _cv
                m_figures[name].medianSec = sec;
            } else {
                m_figures[name].iterationSec.push_back(sec);
                m_figures[name].cpuSec.push_back(run.GetAdjustedCPUTime() / unit);
                for (const auto &[counter, value] : run.counters)
                    m_figures[name].counters[counter] = value.value;
            }
            if (itemsPerIteration > 0)
                m_itemsPerIteration[name] = itemsPerIteration;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The named figure, or -1 when no benchmark matched.
    double find(const std::string &pattern, const Ratio &r, std::string *matched) const
    {
        // The first match in running order wins, so patterns need anchors: "FirstPage/50" would
        // also match "FirstPage/50000", while "FirstPage/50$" does not.
        const std::regex re(pattern);
        for (const std::string &name : m_order) {
            if (!std::regex_search(name, re))
                continue;
            const Figure &figure = m_figures.at(name);
            // A match without the counter is passed over and the search goes on; a per-item ratio
            // without an item count gives up with -1 instead.
            if (!r.bytesCounter.empty()) {
                const auto counter = figure.counters.find(r.bytesCounter);
                if (counter == figure.counters.end())
                    continue;
                *matched = name;
                return counter->second;
            }
            double sec = figure.sec(r.cpuTime);
            if (r.perItem) {
                const auto items = m_itemsPerIteration.find(name);
                if (items == m_itemsPerIteration.end())
                    return -1;
                // A missing time stays negative after the division, so it still reads as not
                // measured.
                sec /= items->second;
            }
            *matched = name;
            return sec;
        }
        return -1;
    }

    void printSummary() const
    {
        std::printf("-- summary\n"); // ./dev bench prints what follows
        std::vector<std::string> named;
        for (const Ratio &r : m_ratios)
            printRatio(r, &named);
        // Whatever no ratio line named follows in running order, with its wall time even if it was
        // meant for CPU time.
        for (const std::string &name : m_order) {
            if (std::find(named.begin(), named.end(), name) != named.end())
                continue;
            std::printf("%s: %s (no baseline)\n", name.c_str(),
                duration(m_figures.at(name).sec(false)).c_str());
        }
        std::fflush(stdout);
    }

private:
    // Steps are powers of two: 1536 prints as 1.5 KB, 16777216 as 16 MB.
    static std::string bytes(double count)
    {
        char out[32];
        if (count < 0)
            return "not measured";
        if (count >= 1 << 20)
            std::snprintf(out, sizeof out, "%.3g MB", count / (1 << 20));
        else if (count >= 1 << 10)
            std::snprintf(out, sizeof out, "%.3g KB", count / (1 << 10));
        else
            std::snprintf(out, sizeof out, "%.3g B", count);
        return out;
    }

    // Milliseconds are the largest unit, so half a second prints as 500 ms.
    static std::string duration(double sec)
    {
        char out[32];
        if (sec < 0)
            return "not measured";
        if (sec >= 1e-3)
            std::snprintf(out, sizeof out, "%.3g ms", sec * 1e3);
        else if (sec >= 1e-6)
            std::snprintf(out, sizeof out, "%.3g us", sec * 1e6);
        else
            std::snprintf(out, sizeof out, "%.3g ns", sec * 1e9);
        return out;
    }

    // Prints the ratio's line; adds the benchmarks it names to named.
    void printRatio(const Ratio &r, std::vector<std::string> *named) const
    {
        std::string measuredName;
        std::string baselineName = r.baselineLabel;
        const double measured = find(r.measured, r, &measuredName);
        // For a ratio with a bytesCounter the fixed baselineSec is a number of bytes, and is
        // printed as one.
        const double baseline
            = r.baseline.empty() ? r.baselineSec : find(r.baseline, r, &baselineName);
        const std::string per = !r.bytesCounter.empty()
            ? " " + r.bytesCounter
            : std::string(r.perItem ? "/item" : "") + (r.cpuTime ? " CPU" : "");
        const auto figure = [&r](double value) {
            return r.bytesCounter.empty() ? duration(value) : bytes(value);
        };
        std::string line = r.label + ": " + figure(measured) + per + " vs " + figure(baseline) + per
            + " " + baselineName;
        // Keeps out the -1 of a missing figure and a division by zero.
        if (measured > 0 && baseline > 0) {
            // With 2 ms measured against 8 ms, speed gives 4x and the plain ratio 0.25x.
            const double ratio = r.speed ? baseline / measured : measured / baseline;
            char out[96];
            std::snprintf(out, sizeof out, " = %.3gx", ratio);
            line += out;
            // The target is checked against the unrounded ratio: 1.504 prints as 1.5x and still
            // misses "<= 1.5".
            if (r.target.value > 0)
                line += " (target " + r.target.text()
                    + (r.target.met(ratio) ? ", met)" : ", MISSED)");
        } else {
            line += " = no ratio";
        }
        std::printf("%s\n", line.c_str());
        named->push_back(measuredName);
        if (!r.baseline.empty())
            named->push_back(baselineName);
    }

    // Only a reference: the caller's vector must outlive the reporter.
    const std::vector<Ratio> &m_ratios;
    // Names in the order first reported, which the maps, sorted by name, do not keep.
    std::vector<std::string> m_order;
    std::map<std::string, Figure> m_figures;
    std::map<std::string, double> m_itemsPerIteration;
};

} // namespace detail

int runBenchmarks(int argc, char **argv, const std::vector<Ratio> &ratios)
{
    std::vector<char *> args(argv, argv + argc);
    static char minTime[] = "--benchmark_min_time=1";
    static char warmUp[] = "--benchmark_min_warmup_time=0.3";
    // Defaults first: a flag given on the command line comes later and wins.
    args.insert(args.begin() + std::min<int>(argc, 1), { minTime, warmUp });
    // Counted before the null goes in, so the terminator is not taken for an argument.
    int count = int(args.size());
    args.push_back(nullptr);
    // Colour only on a terminal, and never when the command line says no.
    bool colour = isatty(fileno(stdout));
    // Has to run before Initialize(), which takes the flags it knows out of args. There is no
    // early exit, so the last colour flag decides.
    for (int i = 1; i < count; ++i) {
        const std::string arg = args[size_t(i)];
        if (arg.rfind("--benchmark_color=", 0) == 0)
            colour = arg != "--benchmark_color=false" && arg != "--benchmark_color=no";
    }
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    detail::Reporter reporter(ratios,
        colour ? benchmark::ConsoleReporter::OO_Defaults : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Needs the figures of the whole run, so it comes last. A missed target shows only in the
    // text; the exit status stays 0.
    reporter.printSummary();
    return 0;
}

// The result holds pointers into argv's own strings, which must outlive it. The flag sets no
// repetition count; that is left to the command line or the benchmarks.
std::vector<char *> withInterleavedRepetitions(int argc, char **argv)
{
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args(argv, argv + argc);
    args.insert(args.begin() + std::min(argc, 1), interleaved);
    args.push_back(nullptr);
    return args;
}

} // namespace bench

#include "BenchRatio.h"
#include "RunLoop.h"

// Cost of scheduling and running short timers on the hand-driven clock,
// the path every heartbeat, countdown and animation tick takes.
static void BM_ScheduleAndRun(benchmark::State &state)
{
    auto &loop = platform::RunLoop::main();
    loop.useManualClock();
    const int count = int(state.range(0));
    for (auto _ : state) {
        int ran = 0;
        std::vector<platform::TimerHandle> handles;
        handles.reserve(count);
        for (int i = 0; i < count; ++i)
            handles.push_back(loop.after(i % 100, [&ran] { ++ran; }));
        loop.advance(100);
        benchmark::DoNotOptimize(ran);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// Five repetitions: the ratio takes the fastest of each.
BENCHMARK(BM_ScheduleAndRun)->Arg(100)->Arg(10000)->Repetitions(5);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv,
        { { .label = "run loop, cost per timer at 10,000 timers / at 100",
            .measured = "^BM_ScheduleAndRun/10000/",
            .baseline = "^BM_ScheduleAndRun/100/",
            .target = bench::atMost(2),
            .perItem = true,
            .cpuTime = true } });
}

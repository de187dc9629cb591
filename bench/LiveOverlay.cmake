lq_add_bench(lq_bench_live_overlay SOURCES LiveOverlayBench.cpp DEPS lq_live Qt6::Gui)

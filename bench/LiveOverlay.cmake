lq_add_bench(lq_bench_live_overlay SOURCES LiveOverlayBench.cpp DEPS lq_live lq_family lq_activity Qt6::Gui)

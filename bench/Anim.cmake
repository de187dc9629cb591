lq_add_bench(lq_bench_anim SOURCES AnimBench.cpp DEPS lq_ui Qt6::Gui)

lq_add_bench(lq_bench_lists SOURCES ListsBench.cpp DEPS lq_ui)

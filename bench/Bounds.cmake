lq_add_bench(lq_bench_bounds SOURCES BoundsBench.cpp DEPS lq_web lq_webimage Qt6::Gui)

lq_add_bench(lq_bench_zone SOURCES ZoneBench.cpp DEPS lq_zone Qt6::Gui)

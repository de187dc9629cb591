lq_add_bench(lq_bench_boards SOURCES BoardsBench.cpp DEPS lq_board Qt6::Gui)

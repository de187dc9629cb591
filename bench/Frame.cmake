lq_add_bench(lq_bench_frame SOURCES FrameBench.cpp DEPS lq_ui Qt6::Gui)

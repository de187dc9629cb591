lq_add_bench(lq_bench_frame SOURCES FrameBench.cpp DEPS lq_app Qt6::Widgets)

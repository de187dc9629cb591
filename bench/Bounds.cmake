lq_add_bench(lq_bench_bounds SOURCES BoundsBench.cpp DEPS lq_web lq_webimage Qt6::Gui)
target_include_directories(lq_bench_bounds PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

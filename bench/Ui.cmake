lq_add_bench(lq_bench_ui SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/UiBench.cpp DEPS lq_ui)

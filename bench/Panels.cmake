lq_add_bench(lq_bench_panels SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PanelsBench.cpp DEPS lq_chat lq_webimage)

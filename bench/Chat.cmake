lq_add_bench(lq_bench_chat SOURCES ChatBench.cpp DEPS lq_chat lq_redpacket)
target_include_directories(lq_bench_chat PRIVATE ${CMAKE_SOURCE_DIR}/tests/ChatKit)
lq_add_bench(lq_bench_chatarrival SOURCES ChatArrivalBench.cpp DEPS lq_chat)

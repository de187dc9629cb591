lq_add_bench(lq_bench_chathistory SOURCES ChatHistoryBench.cpp DEPS lq_chat)

lq_add_bench(lq_bench_storage SOURCES StorageBench.cpp DEPS lq_storage)

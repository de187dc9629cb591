lq_add_bench(lq_bench_http SOURCES HttpBench.cpp DEPS lq_http)

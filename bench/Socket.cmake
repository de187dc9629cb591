lq_add_bench(lq_bench_socket SOURCES SocketBench.cpp DEPS lq_socket)

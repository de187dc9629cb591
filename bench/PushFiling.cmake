lq_add_bench(lq_bench_pushfiling SOURCES PushFilingBench.cpp DEPS lq_socket PkgConfig::SQLITE3)

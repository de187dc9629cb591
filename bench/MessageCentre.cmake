lq_add_bench(lq_bench_messagecentre SOURCES MessageCentreBench.cpp DEPS lq_yaoxin PkgConfig::SQLITE3)

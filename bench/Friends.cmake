lq_add_bench(lq_bench_friends SOURCES FriendsBench.cpp DEPS lq_storage PkgConfig::SQLITE3)

lq_add_bench(lq_bench_messagecentre SOURCES MessageCentreBench.cpp DEPS lq_yaoxin PkgConfig::SQLITE3)
lq_add_bench(lq_bench_unread SOURCES UnreadBench.cpp DEPS lq_yaoxin lq_socket PkgConfig::SQLITE3)
lq_add_bench(lq_bench_conversations SOURCES ConversationsBench.cpp DEPS lq_yaoxin lq_socket PkgConfig::SQLITE3)

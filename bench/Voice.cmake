lq_add_bench(lq_bench_voice SOURCES VoiceBench.cpp DEPS lq_media Qt6::Core)

lq_add_bench(lq_bench_rooms SOURCES RoomsBench.cpp DEPS lq_vevozev)

lq_add_bench(lq_bench_contacts SOURCES ContactsBench.cpp DEPS lq_yaoyou)

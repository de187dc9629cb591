lq_add_bench(lq_bench_gift SOURCES GiftBench.cpp DEPS lq_gift Qt6::Gui)

# Not a Google Benchmark program: its baseline is itself as an empty Qt
# program (--empty-window), so it links Qt's widgets and nothing of ours.
if(TARGET lqclient AND TARGET lq-standin)
  add_executable(lq_bench_memory MemoryBench.cpp)
  target_compile_options(lq_bench_memory PRIVATE ${LQ_WARNINGS})
  target_link_libraries(lq_bench_memory PRIVATE Qt6::Widgets)
  target_compile_definitions(lq_bench_memory PRIVATE LQ_CLIENT_EXE="$<TARGET_FILE:lqclient>"
                                                     LQ_STANDIN_EXE="$<TARGET_FILE:lq-standin>")
  add_dependencies(lq_bench_memory lqclient lq-standin)
endif()

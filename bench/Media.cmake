if(TARGET lq_rtmp_testserver)
  lq_add_bench(lq_bench_media SOURCES MediaBench.cpp DEPS lq_media lq_live lq_standin_lib lq_rtmp_testserver Qt6::Core PkgConfig::FFMPEG)
  # The player's first picture is timed in a fresh process, as ffmpeg's is.
  add_dependencies(lq_bench_media lq-firstpicture)
  target_compile_definitions(lq_bench_media PRIVATE LQ_FIRSTPICTURE_PATH="$<TARGET_FILE:lq-firstpicture>")
endif()

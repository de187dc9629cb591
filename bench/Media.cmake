if(TARGET lq_rtmp_testserver)
  lq_add_bench(lq_bench_media SOURCES MediaBench.cpp DEPS lq_media lq_standin_lib lq_rtmp_testserver Qt6::Core PkgConfig::FFMPEG)
  # The player's first picture and a tap's are timed in fresh processes, as ffmpeg's is.
  add_dependencies(lq_bench_media lq-firstpicture lq-tapfirstpicture)
  target_compile_definitions(lq_bench_media PRIVATE
    LQ_FIRSTPICTURE_PATH="$<TARGET_FILE:lq-firstpicture>"
    LQ_TAPFIRSTPICTURE_PATH="$<TARGET_FILE:lq-tapfirstpicture>")
endif()

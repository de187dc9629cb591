if(TARGET lq_rtmp_testserver)
  lq_add_bench(lq_bench_media SOURCES MediaBench.cpp DEPS lq_media lq_live lq_standin_lib lq_rtmp_testserver Qt6::Core PkgConfig::FFMPEG)
endif()

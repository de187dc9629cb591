lq_add_bench(lq_bench_pictures SOURCES PicturesBench.cpp DEPS lq_webimage Qt6::Gui ZLIB::ZLIB JPEG::JPEG)
# The hostile files are made by the tests' generator, not kept.
target_include_directories(lq_bench_pictures PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)

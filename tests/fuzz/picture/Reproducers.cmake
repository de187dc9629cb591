# The hostile pictures at full size are made by a small program before the
# replay of the seeds reads them (tests/support/HostilePictures.h).
add_executable(fuzz_make_picture_reproducers
  ${CMAKE_CURRENT_SOURCE_DIR}/picture/make_reproducers.cpp)
target_include_directories(fuzz_make_picture_reproducers PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(fuzz_make_picture_reproducers PRIVATE Qt6::Core ZLIB::ZLIB)
set(picture_reproducers ${CMAKE_CURRENT_BINARY_DIR}/picture-reproducers)
add_test(NAME fuzz_replay.picture_reproducers.make
  COMMAND fuzz_make_picture_reproducers ${picture_reproducers})
set_tests_properties(fuzz_replay.picture_reproducers.make PROPERTIES
  FIXTURES_SETUP picture_reproducers)
add_test(NAME fuzz_replay.picture_reproducers
  COMMAND fuzz_replay_picture ${picture_reproducers})
set_tests_properties(fuzz_replay.picture_reproducers PROPERTIES
  FIXTURES_REQUIRED picture_reproducers TIMEOUT 120)

# Shared build helpers: one library target per source folder.

set(LQ_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# lq_add_library(<target> [SOURCES...] DEPS <targets...>)
# Sources default to every .cpp/.h of the calling folder (not its subfolders).
function(lq_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${LQ_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  # Qt6::Gui on every target keeps the compile definitions equal to the shared
  # precompiled header's, which the compiler otherwise refuses.
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Qt6::Gui)
  target_precompile_headers(${target} REUSE_FROM lq_pch)
endfunction()

# lq_add_test(<name> SOURCES <files...> DEPS <targets...>)
# One GoogleTest executable; each test is registered with CTest.
function(lq_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LQ_WARNINGS})
  target_link_libraries(${name} PRIVATE lq_testsupport ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM lq_pch)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LQ_RESOURCES_DIR=${LQ_RESOURCES_DIR}"
               TIMEOUT 120)
endfunction()

# lq_add_bench(<name> SOURCES <files...> DEPS <targets...>)
function(lq_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()

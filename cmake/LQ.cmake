# Shared build helpers: one library target per source folder.

# Designated initializers leave the members they skip at their defaults on purpose.
set(LQ_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)
# Every target carries all of them: a precompiled header is only taken by a
# compile whose definitions (QT_*_LIB among them) match its own.
set(LQ_QT_MODULES Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)

# What most files parse: the precompiled headers hold these.
set(LQ_PCH_HEADERS
  <QByteArray> <QColor> <QCoreApplication> <QCryptographicHash> <QDateTime> <QDir>
  <QFile> <QFileInfo> <QFont> <QFontMetricsF> <QGuiApplication> <QHash> <QImage>
  <QJsonArray> <QJsonDocument> <QJsonObject> <QKeyEvent> <QList> <QMap>
  <QNetworkAccessManager> <QNetworkReply> <QPainter> <QPainterPath> <QPointF> <QRectF>
  <QRegularExpression> <QString> <QStringList> <QTransform> <QUrl> <QUrlQuery>
  <QVariant> <QVariantList> <QVariantMap>
  <algorithm> <cmath> <deque> <functional> <map> <memory> <optional> <string> <vector>)

# lq_source_definitions(<file> <definitions...>): definitions for one source file,
# compiled without the shared header (which was built without them).
function(lq_source_definitions file)
  set_property(SOURCE ${file} APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
  set_property(SOURCE ${file} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# lq_use_pch(<target> [TESTS]): the shared precompiled header of the sources,
# or with TESTS the tests' one (the same headers and GoogleTest).
function(lq_use_pch target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  target_link_libraries(${target} PRIVATE ${LQ_QT_MODULES})
  if(ARG_TESTS)
    target_precompile_headers(${target} REUSE_FROM lq_testsupport)
  else()
    target_precompile_headers(${target} REUSE_FROM lq_pch)
  endif()
endfunction()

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
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${LQ_QT_MODULES})
  lq_use_pch(${target})
endfunction()

# lq_add_test(<name> SOURCES <files...> DEPS <targets...>)
# One GoogleTest executable; each test is registered with CTest.
# SERIAL: its tests run alone (they encode and stream in real time, which a
# machine busy with other tests cannot keep up with).
# TIMEOUT: seconds a test may take, 120 unless given.
function(lq_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LQ_WARNINGS})
  target_link_libraries(${name} PRIVATE lq_testsupport ${ARG_DEPS})
  lq_use_pch(${name} TESTS)
  # Test files share most of what they parse (the kit, the fixtures, GoogleTest's
  # templates): compiled eight to a unit they cost about a third. Their
  # anonymous namespaces then share a unit, so their names must differ.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A fixture in an anonymous namespace is not in the unit's main file there.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # One variable per property: a list here would be spread over the property
  # names that follow it (the resources folder is compiled in).
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL ${serial})
endfunction()

# lq_add_bench(<name> SOURCES <files...> DEPS <targets...>)
function(lq_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
  lq_use_pch(${name})
endfunction()

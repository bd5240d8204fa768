# The standard headers most sources include, for the precompiled header of a clean build.
set(QV_PCH_HEADERS <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstring> <functional> <map>
    <memory> <mutex> <optional> <span> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)

# Through a precompiled header GCC 12 reports its known false alarms inside libstdc++'s
# string copies, which it otherwise keeps quiet as system-header code. Builds without
# the precompiled header keep these warnings.
function(qv_pch_quiet target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()

# qv_folder_library(<target> <folder> <deps...>)
# Builds every .cpp of <folder> into a static library (position-independent, hidden
# visibility: only the entries marked for export leave the shared libraries).
# A folder without sources yet still gets an (empty) archive, so dependants link
# the same way either way.
function(qv_folder_library target folder)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _srcs)
    set(_srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${_srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARGN})
  target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  if(QV_PCH)
    # Parsing the standard library takes much of a source's compile time. The folder
    # libraries share their compile options, so the first one's header serves them all.
    get_property(_owner GLOBAL PROPERTY QV_PCH_OWNER)
    if(_owner)
      target_precompile_headers(${target} REUSE_FROM ${_owner})
    else()
      target_precompile_headers(${target} PRIVATE ${QV_PCH_HEADERS})
      set_property(GLOBAL PROPERTY QV_PCH_OWNER ${target})
    endif()
    qv_pch_quiet(${target})
  endif()
endfunction()

# qv_test_suite(<name> <folder> <deps...>): one GoogleTest program per test folder. CTest
# runs each test in its own process, or, with QV_TEST_SHARDS=N, each program as N shards.
function(qv_test_suite name folder)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
      QV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(QV_PCH)
    # Parsing these headers takes much of a test file's compile time in a clean build.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${QV_PCH_HEADERS})
    qv_pch_quiet(${name})
  endif()
  if(QV_TEST_SHARDS GREATER 0)
    # A few processes per program, each running its share of the tests: far less start-up
    # (sanitizer runtime, font set-up) than one process per test, for the same tests.
    math(EXPR _last "${QV_TEST_SHARDS} - 1")
    foreach(_i RANGE ${_last})
      add_test(NAME ${name}.shard${_i} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}.shard${_i} PROPERTIES ENVIRONMENT
          "QV_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;GTEST_TOTAL_SHARDS=${QV_TEST_SHARDS};GTEST_SHARD_INDEX=${_i}")
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QV_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  endif()
endfunction()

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
endfunction()

# qv_test_suite(<name> <folder> <deps...>): one GoogleTest program per test folder.
function(qv_test_suite name folder)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QV_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
      QV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QV_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()

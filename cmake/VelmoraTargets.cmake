# Adds every immediate sub-folder of DIR that holds a CMakeLists.txt.
function(velmora_add_subdirectories dir)
  file(GLOB children RELATIVE ${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/${child}
       AND EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# The headers nearly every test includes (GoogleTest and the common parts of the standard
# library), precompiled once and reused by every test executable: parsing them again costs
# about two seconds of a sanitizer build's compile per test source. The precompiled header is
# built by an executable of its own so that its code-generation flags (PIE, sanitizers) are
# those of the tests that reuse it.
function(velmora_use_test_headers target)
  if(NOT TARGET velmora_test_headers)
    add_executable(velmora_test_headers EXCLUDE_FROM_ALL
                   ${PROJECT_SOURCE_DIR}/cmake/test_headers_main.cpp)
    target_link_libraries(velmora_test_headers PRIVATE GTest::gmock GTest::gtest_main
                                                       Threads::Threads)
    target_precompile_headers(
      velmora_test_headers PRIVATE <gtest/gtest.h> <algorithm> <array> <atomic> <chrono>
      <condition_variable> <cstdint> <cstdlib> <cstring> <filesystem> <fstream> <functional>
      <map> <memory> <mutex> <optional> <set> <span> <sstream> <string> <thread> <tuple> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM velmora_test_headers)
endfunction()

# velmora_add_test(NAME SOURCES a.cpp b.cpp LIBS x y [THREAD] [LABELS l...] [LOCK resource])
# A GoogleTest executable registered with CTest. THREAD marks tests that exercise threads:
# they also run in the ThreadSanitizer build (label "thread"). LOCK: the executable's tests
# never run at the same time as other tests holding the same resource.
function(velmora_add_test name)
  cmake_parse_arguments(T "THREAD" "LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  velmora_use_test_headers(${name})
  set(labels ${T_LABELS})
  if(T_THREAD)
    list(APPEND labels thread)
    set_property(GLOBAL APPEND PROPERTY VELMORA_THREAD_TESTS ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_ALL_TESTS ${name})
  if(T_LOCK)
    gtest_discover_tests(${name} PROPERTIES LABELS "${labels}" RESOURCE_LOCK ${T_LOCK}
                         DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} PROPERTIES LABELS "${labels}" DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

function(velmora_finish_thread_tests)
  get_property(thread_tests GLOBAL PROPERTY VELMORA_THREAD_TESTS)
  add_custom_target(thread_tests)
  if(thread_tests)
    add_dependencies(thread_tests ${thread_tests})
  endif()
endfunction()

# Shared settings for every target of the project.

function(tessarin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

if(TESSARIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments every library for coverage; the fuzzers link libFuzzer itself.
if(TESSARIN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# tessarin_add_library(NAME SOURCES... [DEPENDS targets...])
# A core library: plain C++20, alias tessarin::NAME, headers reached as "NAME/header.h"
# from the src folder.
function(tessarin_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(tessarin_${name} STATIC ${ARG_SOURCES})
  add_library(tessarin::${name} ALIAS tessarin_${name})
  target_include_directories(tessarin_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tessarin_${name} PUBLIC ${ARG_DEPENDS})
  tessarin_warnings(tessarin_${name})
endfunction()

# tessarin_add_test(NAME SOURCES... [DEPENDS targets...])
# One test executable per topic, registered with ctest.
function(tessarin_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(test_${name} ${ARG_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tessarin_warnings(test_${name})
  # One variable per property: a list value would be split into separate property names.
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TESSARIN_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
               ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
endfunction()

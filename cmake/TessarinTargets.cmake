# Shared settings for every target of the project.

option(TESSARIN_WERROR "Treat compiler warnings as errors" OFF)

function(tessarin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
  if(TESSARIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(TESSARIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TESSARIN_THREAD_SANITIZE)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The fuzz build instruments every library for coverage; the fuzzers link libFuzzer itself.
if(TESSARIN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# tessarin_include_view(TARGET FOLDER)
# Headers are reached as "FOLDER/header.h". A target's include path holds only a view with its
# own folder in it, so a library sees its own headers and those of the libraries it links,
# and an include that points up the layers fails to compile.
function(tessarin_include_view target folder)
  set(view ${CMAKE_BINARY_DIR}/include-views/${target})
  get_filename_component(parent ${view}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${view}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${view}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${view})
endfunction()

# tessarin_add_library(NAME SOURCES... [FOLDER dir] [DEPENDS targets...])
# A library of one source folder (FOLDER, relative to src; by default NAME), alias
# tessarin::NAME.
function(tessarin_add_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${name})
  endif()
  add_library(tessarin_${name} STATIC ${ARG_SOURCES})
  add_library(tessarin::${name} ALIAS tessarin_${name})
  tessarin_include_view(tessarin_${name} ${ARG_FOLDER})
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
  target_compile_definitions(test_${name} PRIVATE TESSARIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tessarin_warnings(test_${name})
  # One variable per property: a list value would be split into separate property names.
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TESSARIN_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
               ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
endfunction()

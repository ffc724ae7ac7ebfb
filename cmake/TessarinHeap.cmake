# The programs allocate through jemalloc with transparent huge pages (see
# src/platform/heapsettings.cpp). Sanitizer and fuzz builds keep the allocator their runtime
# brings, and so do the tests.
option(TESSARIN_JEMALLOC "Link the programs with jemalloc" ON)

if(TESSARIN_JEMALLOC AND NOT TESSARIN_SANITIZE AND NOT TESSARIN_FUZZ)
  find_library(TESSARIN_JEMALLOC_LIBRARY NAMES jemalloc)
  if(NOT TESSARIN_JEMALLOC_LIBRARY)
    message(FATAL_ERROR "jemalloc was not found: run scripts/install-deps.sh (Debian package "
                        "libjemalloc-dev) or configure with -DTESSARIN_JEMALLOC=OFF")
  endif()
  # The static archive built for position-independent code, for programs that carry their
  # runtime along (tessarin_program_heap's STATIC_RUNTIME).
  find_library(TESSARIN_JEMALLOC_STATIC_LIBRARY NAMES libjemalloc_pic.a)
endif()

# tessarin_program_heap(TARGET [STATIC_RUNTIME]): the allocator and its settings for one
# executable. With STATIC_RUNTIME the allocator and the C++ runtime are linked into the
# program itself: a batch command starts often and does little each time, and resolving
# the C++ library's symbols at each start was a quarter of a small command's time. Only for
# programs that load no other C++ library (Qt brings its own copy of the runtime).
function(tessarin_program_heap target)
  cmake_parse_arguments(ARG "STATIC_RUNTIME" "" "" ${ARGN})
  if(TESSARIN_JEMALLOC_LIBRARY AND TESSARIN_JEMALLOC AND NOT TESSARIN_SANITIZE AND NOT TESSARIN_FUZZ)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/heapsettings.cpp)
    if(ARG_STATIC_RUNTIME AND TESSARIN_JEMALLOC_STATIC_LIBRARY)
      find_package(Threads REQUIRED)
      target_link_libraries(${target} PRIVATE ${TESSARIN_JEMALLOC_STATIC_LIBRARY} Threads::Threads
                                              ${CMAKE_DL_LIBS} m)
      target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    else()
      target_link_libraries(${target} PRIVATE ${TESSARIN_JEMALLOC_LIBRARY})
    endif()
  endif()
endfunction()

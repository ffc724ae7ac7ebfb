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
endif()

# tessarin_program_heap(TARGET): the allocator and its settings for one executable.
function(tessarin_program_heap target)
  if(TESSARIN_JEMALLOC_LIBRARY AND TESSARIN_JEMALLOC AND NOT TESSARIN_SANITIZE AND NOT TESSARIN_FUZZ)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/heapsettings.cpp)
    target_link_libraries(${target} PRIVATE ${TESSARIN_JEMALLOC_LIBRARY})
  endif()
endfunction()

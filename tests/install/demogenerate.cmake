# generate_demo(CLI WORK_DIR DEMO_DIR [ARGS...]): copies the demo site into WORK_DIR/site, with
# its source and target folders there (its lines end in LF here, which the reader takes as
# well), and generates it with the batch command CLI, the ARGS before the command. Fails unless
# the run said nothing and made index.htm.
function(generate_demo cli work_dir demo_dir)
  set(site ${work_dir}/site)
  file(COPY ${demo_dir}/src DESTINATION ${site})
  file(MAKE_DIRECTORY ${site}/target)
  file(READ ${demo_dir}/demo.site demo)
  string(REPLACE "@SRCDIR@" "${site}/src" demo "${demo}")
  string(REPLACE "@TARGETDIR@" "${site}/target" demo "${demo}")
  file(WRITE ${site}/demo.site "${demo}")
  execute_process(COMMAND ${cli} ${ARGN} generate ${site}/demo.site
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${cli} generate: exit ${result}\n${errors}")
  endif()
  if(NOT EXISTS ${site}/src/index.htm)
    message(FATAL_ERROR "${cli} generated no index.htm")
  endif()
endfunction()

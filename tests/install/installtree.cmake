# Installs the build into a fresh prefix and runs the installed batch command on a copy of
# the demo site: the installed program must find its types file and icons in its own tree.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DDEMO_DIR=... -DGUI=ON|OFF -P installtree.cmake

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(expected bin/tessarin-cli bin/tessarin-ftp share/tessarin/types.typ share/tessarin/default.bmp
  share/tessarin/page.bmp share/tessarin/tessarin.ini)
if(GUI)
  list(APPEND expected bin/tessarin share/applications/tessarin.desktop share/icons/hicolor/scalable/apps/tessarin.svg)
  foreach(size 16 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/tessarin.png)
  endforeach()
endif()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The options file names the installed types file and FTP adapter. Compared as bytes: a
# plain file(READ) drops the carriage returns.
file(READ ${prefix}/share/tessarin/tessarin.ini options HEX)
string(HEX "\"${prefix}/share/tessarin/types.typ\",\"${prefix}/bin/tessarin-ftp\",#TRUE#,#TRUE#,#FALSE#\r\n"
  expected_options)
if(NOT options STREQUAL expected_options)
  message(FATAL_ERROR "installed options (hex): ${options}")
endif()

# The demo site, with its source and target folders in the work folder (its lines end in LF
# here, which the reader takes as well).
set(site ${WORK_DIR}/site)
file(COPY ${DEMO_DIR}/src DESTINATION ${site})
file(MAKE_DIRECTORY ${site}/target)
file(READ ${DEMO_DIR}/demo.site demo)
string(REPLACE "@SRCDIR@" "${site}/src" demo "${demo}")
string(REPLACE "@TARGETDIR@" "${site}/target" demo "${demo}")
file(WRITE ${site}/demo.site "${demo}")

# The installed program keeps the user's options in the settings folder: one of the test's own.
set(ENV{XDG_CONFIG_HOME} ${WORK_DIR}/config)

# Generation maps each page's extension through the types file: it works only when the
# installed program found that file.
execute_process(COMMAND ${prefix}/bin/tessarin-cli generate ${site}/demo.site
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "installed tessarin-cli generate: exit ${result}\n${errors}")
endif()
if(NOT EXISTS ${site}/src/index.htm)
  message(FATAL_ERROR "installed tessarin-cli generated no index.htm")
endif()
file(REMOVE_RECURSE ${WORK_DIR})

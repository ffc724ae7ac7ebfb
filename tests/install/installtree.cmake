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
  share/tessarin/page.bmp share/tessarin/tessarin.ini share/tessarin/demo/demo.site share/tessarin/demo/src/index.tpl
  share/tessarin/demo/src/news/2026.tpl)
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

# The installed program keeps the user's options in the settings folder: one of the test's own.
# Generation maps each page's extension through the types file: it works only when the
# installed program found that file.
set(ENV{XDG_CONFIG_HOME} ${WORK_DIR}/config)
include(${CMAKE_CURRENT_LIST_DIR}/demogenerate.cmake)
generate_demo(${prefix}/bin/tessarin-cli ${WORK_DIR} ${DEMO_DIR})
file(REMOVE_RECURSE ${WORK_DIR})

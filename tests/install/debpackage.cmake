# Makes the Debian package from the build, unpacks it into a fresh root and runs the batch
# command from there: its help, and a generation of the demo site with the user's settings in
# a folder of the test's own.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DDEMO_DIR=... -P debpackage.cmake

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/out
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(GLOB packages ${WORK_DIR}/out/tessarin_*_*.deb)
list(LENGTH packages count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB failed: ${output}${errors}")
endif()

execute_process(COMMAND dpkg-deb -f ${packages} Depends OUTPUT_VARIABLE depends RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT depends MATCHES "libc6")
  message(FATAL_ERROR "the package names no library it needs: ${depends}")
endif()

set(root ${WORK_DIR}/root)
execute_process(COMMAND dpkg -x ${packages} ${root} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg -x failed")
endif()
foreach(file usr/bin/tessarin-cli usr/bin/tessarin-ftp usr/share/tessarin/types.typ usr/share/tessarin/tessarin.ini
             usr/share/man/man1/tessarin-cli.1)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "not in the package: ${file}")
  endif()
endforeach()
if(EXISTS ${root}/usr/bin/tessarin)
  foreach(file usr/share/applications/tessarin.desktop usr/share/metainfo/org.tessarin.Tessarin.metainfo.xml
               usr/share/man/man1/tessarin.1)
    if(NOT EXISTS ${root}/${file})
      message(FATAL_ERROR "not in the package: ${file}")
    endif()
  endforeach()
  find_program(APPSTREAMCLI appstreamcli)
  if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${root}/usr/share/metainfo/org.tessarin.Tessarin.metainfo.xml
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "the metainfo file is not valid: ${output}${errors}")
    endif()
  endif()
endif()

set(cli ${root}/usr/bin/tessarin-cli)
set(ENV{XDG_CONFIG_HOME} ${WORK_DIR}/config)
execute_process(COMMAND ${cli} --help RESULT_VARIABLE result OUTPUT_VARIABLE help)
if(NOT result EQUAL 0 OR NOT help MATCHES "Usage: tessarin-cli")
  message(FATAL_ERROR "the packaged tessarin-cli --help: exit ${result}\n${help}")
endif()

# The packaged options name /usr's types file, which this unpacked root does not have there:
# --types names it.
include(${CMAKE_CURRENT_LIST_DIR}/demogenerate.cmake)
generate_demo(${cli} ${WORK_DIR} ${DEMO_DIR} --types ${root}/usr/share/tessarin/types.typ)
# The first start made the user's options from the package's.
file(READ ${WORK_DIR}/config/tessarin/tessarin.ini user_options HEX)
file(READ ${root}/usr/share/tessarin/tessarin.ini shipped_options HEX)
if(NOT user_options STREQUAL shipped_options)
  message(FATAL_ERROR "the user's options were not made from the package's")
endif()
file(REMOVE_RECURSE ${WORK_DIR})

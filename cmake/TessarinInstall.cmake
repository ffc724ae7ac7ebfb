# `cmake --install` lays the program out as a desktop installation expects:
#   bin/                              tessarin, tessarin-cli, tessarin-ftp
#   share/tessarin/                   the types file, the type icons, the default options, the
#                                     manual and the demo site
#   share/applications/               tessarin.desktop
#   share/icons/hicolor/SIZE/apps/    the program's icon
#   share/metainfo/                   the software centre's description
#   share/man/man1/                   the manual pages
# The programs find share/tessarin from their own directory (bin/../share/tessarin); each
# user's own options live in ~/.config/tessarin.

include(GNUInstallDirs)

foreach(program tessarin tessarin-cli tessarin-ftp)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(program_files ${CMAKE_INSTALL_DATADIR}/tessarin)
file(GLOB type_icons ${PROJECT_SOURCE_DIR}/resources/*.bmp)
install(FILES ${PROJECT_SOURCE_DIR}/resources/types.typ ${type_icons} DESTINATION ${program_files})
install(FILES ${PROJECT_SOURCE_DIR}/resources/manual/index.html DESTINATION ${program_files}/manual)
# The demo site the start page offers; the program opens a working copy of it.
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo/demo.site DESTINATION ${program_files}/demo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/demo/src DESTINATION ${program_files}/demo)

# A fresh installation starts with options that name its own types file and FTP adapter.
# The program rewrites the file as the user changes them, so an existing one stays.
install(CODE "set(program_files \"${program_files}\")\nset(bin_dir \"${CMAKE_INSTALL_BINDIR}\")")
install(CODE [[
  set(options_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${program_files}/tessarin.ini")
  if(NOT EXISTS "${options_file}")
    message(STATUS "Installing: ${options_file}")
    file(WRITE "${options_file}"
      "\"${CMAKE_INSTALL_PREFIX}/${program_files}/types.typ\",\"${CMAKE_INSTALL_PREFIX}/${bin_dir}/tessarin-ftp\",#TRUE#,#TRUE#,#FALSE#\r\n")
  endif()
]])

if(TARGET tessarin)
  set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
  install(FILES ${desktop_dir}/tessarin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${desktop_dir}/tessarin-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tessarin.png)
  endforeach()
  install(FILES ${desktop_dir}/tessarin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${desktop_dir}/org.tessarin.Tessarin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/man/tessarin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The batch command's manual page is made from its own --help, so that it never falls behind.
find_program(HELP2MAN help2man)
if(TARGET tessarin-cli AND HELP2MAN)
  set(cli_man ${CMAKE_BINARY_DIR}/man/tessarin-cli.1)
  add_custom_command(OUTPUT ${cli_man}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${HELP2MAN} --no-info --version-string=${PROJECT_VERSION}
            --name=build\ and\ publish\ a\ static\ web\ site\ from\ the\ command\ line
            --output=${cli_man} $<TARGET_FILE:tessarin-cli>
    DEPENDS tessarin-cli VERBATIM)
  add_custom_target(manpages ALL DEPENDS ${cli_man})
  install(FILES ${cli_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
elseif(TARGET tessarin-cli)
  message(STATUS "help2man not found: the batch command's manual page is not made")
endif()

# `cpack -G DEB` in the build folder makes tessarin_VERSION_ARCH.deb for /usr, its library
# dependencies read from the programs themselves.
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VENDOR "Tessarin")
set(CPACK_PACKAGE_CONTACT "Tessarin developers <tessarin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build and publish small static web sites")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessarin keeps a web site as a graph of pages, images, include fragments and folders, generates only the pages that are due and publishes the changed files by copy, FTP, FTPS or SFTP.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, gnome-keyring")
set(CPACK_STRIP_FILES ON)
include(CPack)

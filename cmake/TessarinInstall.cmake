# `cmake --install` lays the program out as a desktop installation expects:
#   bin/                              tessarin, tessarin-cli, tessarin-ftp
#   share/tessarin/                   the types file, the type icons and the options file
#   share/applications/               tessarin.desktop
#   share/icons/hicolor/SIZE/apps/    the program's icon
# The programs find share/tessarin from their own directory (bin/../share/tessarin).

foreach(program tessarin tessarin-cli tessarin-ftp)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()

file(GLOB type_icons ${PROJECT_SOURCE_DIR}/resources/*.bmp)
install(FILES ${PROJECT_SOURCE_DIR}/resources/types.typ ${type_icons} DESTINATION share/tessarin)

# A fresh installation starts with options that name its own types file and FTP adapter.
# The program rewrites the file as the user changes them, so an existing one stays.
install(CODE [[
  set(options_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/tessarin/tessarin.ini")
  if(NOT EXISTS "${options_file}")
    message(STATUS "Installing: ${options_file}")
    file(WRITE "${options_file}"
      "\"${CMAKE_INSTALL_PREFIX}/share/tessarin/types.typ\",\"${CMAKE_INSTALL_PREFIX}/bin/tessarin-ftp\",#TRUE#,#TRUE#,#FALSE#\r\n")
  endif()
]])

if(TARGET tessarin)
  set(desktop_dir ${PROJECT_SOURCE_DIR}/resources/desktop)
  install(FILES ${desktop_dir}/tessarin.desktop DESTINATION share/applications)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${desktop_dir}/tessarin-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME tessarin.png)
  endforeach()
  install(FILES ${desktop_dir}/tessarin.svg DESTINATION share/icons/hicolor/scalable/apps)
endif()

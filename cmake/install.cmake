# What `cmake --install` puts on a system: the game under games/, its data
# tree where the game probes for it, and what desktops, AppStream clients and
# man need to find it. Nothing else is installed: the headless driver, the
# tests and the benchmarks are tools for developers.

# GNUInstallDirs names the documentation folder after the project, "Tramberla";
# Debian and the other distributions expect the package's name, in lower case.
# A value given on the command line is left alone.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
  set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/tramberla")
  GNUInstallDirs_get_absolute_install_dir(CMAKE_INSTALL_FULL_DOCDIR CMAKE_INSTALL_DOCDIR DOCDIR)
endif()

# Games go to <prefix>/games, as the Debian policy and the FHS keep them apart
# from the other programs.
install(TARGETS tramberla RUNTIME DESTINATION games)

# The game only reads this tree. The modes are spelled out so that a checkout
# made under a restrictive umask cannot leak its modes into the system.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/Tramberla/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/games/Tramberla
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(linux_dir ${CMAKE_SOURCE_DIR}/packaging/linux)
install(FILES ${linux_dir}/${TRAMBERLA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${linux_dir}/${TRAMBERLA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48x48 64x64 128x128 256x256 512x512)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/hicolor/${size}/apps/${TRAMBERLA_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# Both pages are called tramberla.6; man picks the Italian one by the locale.
install(FILES ${linux_dir}/tramberla.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${linux_dir}/tramberla.it.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man6
  RENAME tramberla.6)

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/data/CREDITS ${CMAKE_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What `cmake --install` puts under the prefix: the game, its data under
# share/fleecewick, the desktop entry, the AppStream metadata, the icons in the
# hicolor theme and the manual page.  Every file installed is listed in
# install_manifest.txt in the build folder, which is how it is uninstalled.

install(TARGETS fleecewick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(FW_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/fleecewick)
install(FILES ${FW_DATA_DIR}/files.xml DESTINATION ${FW_INSTALL_DATA})
install(DIRECTORY ${FW_DATA_DIR}/Data DESTINATION ${FW_INSTALL_DATA})

set(FW_DIST ${CMAKE_SOURCE_DIR}/dist)
install(FILES ${FW_DIST}/${FLEECEWICK_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FW_DIST}/${FLEECEWICK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons are drawn by the content build in the theme's own layout.
foreach(size ${FLEECEWICK_ICON_SIZES})
  set(folder icons/hicolor/${size}x${size}/apps)
  install(FILES ${FW_DATA_DIR}/${folder}/${FLEECEWICK_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/${folder})
endforeach()

# The manual page names the version and the data folder of this build.
configure_file(${FW_DIST}/fleecewick.6.in ${CMAKE_BINARY_DIR}/fleecewick.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/fleecewick.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

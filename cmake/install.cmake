# The installed tree of a packaged game: bin/tideline, its assets and policy under share/tideline/,
# and what a desktop needs to list it (launcher entry, icons, AppStream metainfo, man page).
include(GNUInstallDirs)
set(TT_APP_ID "net.tidelinetrials.Tideline")

install(TARGETS tideline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# bin/../share/tideline/assets is where the game looks beside its own binary.
install(DIRECTORY assets DESTINATION ${CMAKE_INSTALL_DATADIR}/tideline)
install(FILES PRIVACY.md DESTINATION ${CMAKE_INSTALL_DATADIR}/tideline)
install(FILES desktop/${TT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/${TT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES desktop/tideline.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 48 64 128 256 512)
  install(FILES assets/icons/tideline_${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TT_APP_ID}.png)
endforeach()

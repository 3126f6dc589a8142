# cmake --install: the program, the game folder's data, the desktop entry, the icon and the
# AppStream metadata. The installed program finds its data through ZL_INSTALL_DATA_DIR.
install(TARGETS zephyrlode2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${ZL_GAME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zephyrlode2
        USE_SOURCE_PERMISSIONS
        PATTERN "zephyrlode2" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/com.morvek.zephyrlode2.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/zephyrlode2.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/com.morvek.zephyrlode2.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Linux: where `cmake --install` puts the program and its companions, and the
# Debian package made from the same rules.
install(TARGETS orvatel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages are installed compressed; -n keeps the time stamp out.
add_custom_command(
  OUTPUT orvatel.1.gz
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/orvatel.1 > orvatel.1.gz
  DEPENDS orvatel.1
  VERBATIM)
add_custom_target(orvatel_manual ALL DEPENDS orvatel.1.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvatel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES orvatel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES orvatel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES orvatel.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME orvatel)

include(debian_package.cmake)

# Linux: where `cmake --install` puts the program and its companions, and the
# Debian package made from the same rules.
install(TARGETS orvatel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page carries the date of the sources (cmake/SourceDate.cmake) in
# place of the one written in it. It is written again only when that changes.
file(READ orvatel.1 manual)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS orvatel.1)
if(NOT ORVATEL_SOURCE_DATE_EPOCH STREQUAL "")
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${ORVATEL_SOURCE_DATE_EPOCH})
  string(TIMESTAMP source_date "%Y-%m-%d" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  string(REGEX REPLACE "\n\\.TH ORVATEL 1 [0-9-]+ " "\n.TH ORVATEL 1 ${source_date} " manual "${manual}")
endif()
set(written "")
if(EXISTS ${CMAKE_CURRENT_BINARY_DIR}/orvatel.1)
  file(READ ${CMAKE_CURRENT_BINARY_DIR}/orvatel.1 written)
endif()
if(NOT "${written}" STREQUAL "${manual}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/orvatel.1 "${manual}")
endif()

# Manual pages and the Debian changelog are installed compressed; -n keeps the
# time stamp out.
foreach(file IN ITEMS ${CMAKE_CURRENT_BINARY_DIR}/orvatel.1 ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(
    OUTPUT ${name}.gz
    COMMAND gzip -9nc ${file} > ${name}.gz
    DEPENDS ${file}
    VERBATIM)
  list(APPEND compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
endforeach()
add_custom_target(orvatel_compressed_docs ALL DEPENDS ${compressed})

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/orvatel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES orvatel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES orvatel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES orvatel.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME orvatel)

include(debian_package.cmake)

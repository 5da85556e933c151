# What every CPack package of the build shares, included before CPack: its time
# stamps are those of the sources (cmake/SourceDate.cmake), its files are dated
# so and given modes that no umask changes before they are packed, and
# SHA256SUMS beside the packages lists them. A generator may add its own
# scripts, the post-build ones in front of the sums.
set(CPACK_ORVATEL_SOURCE_DATE_EPOCH "${ORVATEL_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_options.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalise_staged_files.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sha256sums.cmake)

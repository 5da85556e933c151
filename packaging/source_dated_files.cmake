# Run by cpack once the files are staged, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): every staged file and folder takes the time of the
# sources, which archives such as the zip file and the installer store.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()

# Run by cpack once the files are staged, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS), so that what it packs does not depend on when and
# under which umask it ran: every staged file and folder takes the time of the
# sources, which the archives store, and whoever may read or run it, its owner
# may (folders that the install made under a strict umask, say).
execute_process(COMMAND chmod -R u+rwX,go=u-w ${CPACK_TEMPORARY_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()

# Run by cpack on the staged files of the Debian package, after they are
# stripped and before they are packed (CPACK_PRE_BUILD_SCRIPTS): the .comment
# section, which only names the compilers that made the objects, goes from
# every ELF file, as Debian's own packaging tools remove it.
file(GLOB_RECURSE staged LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(file IN LISTS staged)
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46" AND NOT IS_SYMLINK ${file})
    execute_process(COMMAND ${CPACK_ORVATEL_OBJCOPY} --remove-section=.comment ${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

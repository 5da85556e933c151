# Run by cpack after it made the Debian package, before it copies it out of its
# scratch folder (CPACK_POST_BUILD_SCRIPTS). A package is an ar archive of
# debian-binary, control.tar.* and data.tar.*, whose headers CPack fills with
# the modes its scratch files got from the umask. Each becomes 100644, as
# dpkg-deb writes it, so that the package is the same under any umask.
#
# An ar archive: "!<arch>\n", then per member a 60-byte header (name 16, time
# 12, owner 6, group 6, mode 8, size 10, "`\n") and its bytes, padded to an
# even length.
set(mode_field ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode)
file(WRITE ${mode_field} "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE ${package} package_size)
  set(header_at 8)
  while(header_at LESS package_size)
    file(READ ${package} header OFFSET ${header_at} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${header_at}")
    endif()
    math(EXPR mode_at "${header_at} + 40")
    execute_process(COMMAND dd if=${mode_field} of=${package} bs=1 seek=${mode_at} conv=notrunc status=none
      COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR header_at "${header_at} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()

# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE).

# The time the packages carry: the sources' (SOURCE_DATE_EPOCH, which the
# Debian generator reads), unless cpack itself is given one.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT CPACK_ORVATEL_SOURCE_DATE_EPOCH STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_ORVATEL_SOURCE_DATE_EPOCH})
endif()

# A zip file stores its entries' times as local time: the same for everyone
# only in one time zone.
set(ENV{TZ} UTC)

# A Debian package cannot be made for a machine that has no name in Debian's
# words (see debian_package.cmake).
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_ORVATEL_UNNAMED_MACHINE)
  message(FATAL_ERROR "No Debian architecture is known for ${CPACK_ORVATEL_UNNAMED_MACHINE} "
    "(dpkg-architecture -t ${CPACK_ORVATEL_UNNAMED_MACHINE} names none). Configure with "
    "-DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=NAME to make the package all the same.")
endif()

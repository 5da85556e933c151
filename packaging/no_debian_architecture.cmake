# Read by cpack for a build whose machine has no name in Debian's words (see
# debian_package.cmake): a Debian package cannot be made for it without one.
if(CPACK_GENERATOR STREQUAL "DEB")
  message(FATAL_ERROR "No Debian architecture is known for ${CPACK_ORVATEL_MACHINE} "
    "(dpkg-architecture -t ${CPACK_ORVATEL_MACHINE} names none). Configure with "
    "-DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=NAME to make the package all the same.")
endif()

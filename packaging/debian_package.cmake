# `cpack -G DEB` in the build folder makes orvatel_<version>_<arch>.deb from the
# install rules. Configure with -DCMAKE_INSTALL_PREFIX=/usr so that the library
# folder is Debian's multiarch one.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvatel)
set(CPACK_PACKAGE_VENDOR Quellmor)
set(CPACK_PACKAGE_CONTACT "Orvatel maintainers <maintainers@orvatel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert IFF sample files into RIFF WAVE files")
set(CPACK_PACKAGE_DESCRIPTION
    "orvatel reads a sampled-sound file held in an IFF container of form type SAMP
and writes a RIFF WAVE file. The format record and the sample bytes are copied
as they are, so a conversion costs about what copying the file costs. Given two
file names it converts on the command line; started without arguments it opens
a small window with file dialogs.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# CPack asks dpkg for the architecture, which is the build machine's. A build for
# another machine asks dpkg-architecture for the name Debian gives the
# compiler's machine. Where there is none (or no dpkg-architecture), the build
# still configures and builds; only making the package stops, and says why.
if(CMAKE_CROSSCOMPILING AND NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
    OUTPUT_VARIABLE CPACK_ORVATEL_MACHINE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND dpkg-architecture -t ${CPACK_ORVATEL_MACHINE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE debian_architecture OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
    RESULT_VARIABLE asked)
  if(asked EQUAL 0 AND debian_architecture)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian_architecture})
  else()
    set(CPACK_ORVATEL_UNNAMED_MACHINE ${CPACK_ORVATEL_MACHINE})
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the shared libraries that the program and the window
# module need and declares the packages that provide them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The package's version is the changelog's latest.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^orvatel \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog begins with '${latest}', not an entry for ${PROJECT_VERSION}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/reproducible_packages.cmake)
set(CPACK_ORVATEL_OBJCOPY ${CMAKE_OBJCOPY})
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/drop_comment_sections.cmake)
list(PREPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/ar_member_modes.cmake)

include(CPack)

# Every compile runs through cmake/compile-launcher, whichever way the build
# folder was configured and whoever builds it: through ccache when it is
# installed, with ccache's settings fixed, and with what the compiler said about
# each of our files kept next to its object. The launcher is in the command
# lines themselves, so no environment variable changes them: the build typed by
# hand and the test command's builds of one folder are the same build.
#
# Set before any target is made (each target takes its launcher when it is
# created), for C too: the GoogleTest sources that the cross builds compile are
# cached like our own. The launcher is a shell script; on a host without one the
# compilers run as they are.
if(CMAKE_HOST_UNIX)
  set(CMAKE_C_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/compile-launcher" "${PROJECT_SOURCE_DIR}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/compile-launcher" "${PROJECT_SOURCE_DIR}")
endif()

# Cross-builds the Linux console program for s390x with Debian's cross compiler
# (g++-s390x-linux-gnu); programs the build runs (tests, test discovery)
# run under qemu-user with Debian's cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(triplet s390x-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)

# The cross compiler's own sysroot, and the whole system for Debian's multiarch
# packages of this architecture (dpkg --add-architecture), which live in
# /usr/lib/${triplet}: Qt for the window, say. Qt's tools (moc) are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${triplet} /)
set(QT_HOST_PATH /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu-user looks for the programs' libraries below -L first, and in the system
# where they are not there. Once Debian's C library of this architecture is
# installed beside the native one (multiarch), the system itself is a whole
# root of this architecture, and pointing -L at the cross sysroot would mix its
# dynamic loader with the multiarch C library, which hangs in fork.
if(EXISTS /lib/ld64.so.1)
  set(ORVATEL_EMULATED_ROOT /)
else()
  set(ORVATEL_EMULATED_ROOT /usr/${triplet})
endif()
find_program(ORVATEL_QEMU qemu-s390x)
if(ORVATEL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVATEL_QEMU} -L ${ORVATEL_EMULATED_ROOT})
endif()

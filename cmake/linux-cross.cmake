# What every cross build of the Linux program shares: Debian's cross compiler
# (g++-TRIPLET), the libraries of the target machine, and qemu-user to run the
# programs the build runs (tests, test discovery). Included by one small file
# per machine, which sets before it:
#   CMAKE_SYSTEM_PROCESSOR   the machine, in the words of uname -m
#   ORVATEL_CROSS_TRIPLET    Debian's name of the machine (aarch64-linux-gnu)
#   ORVATEL_CROSS_QEMU       the qemu-user program that runs its programs (qemu-aarch64)
#   ORVATEL_CROSS_LOADER     the dynamic loader its programs name (/lib/ld-linux-aarch64.so.1)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ORVATEL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ORVATEL_CROSS_TRIPLET}-g++)

# The cross compiler's own sysroot, and the whole system for Debian's multiarch
# packages of this machine (dpkg --add-architecture), which live in
# /usr/lib/TRIPLET: Qt for the window, say. Qt's tools (moc) are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${ORVATEL_CROSS_TRIPLET} /)
set(QT_HOST_PATH /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu-user looks for the programs' libraries below -L first, and in the system
# where they are not there. Once Debian's C library of this machine is installed
# beside the native one (multiarch), its dynamic loader stands in /lib and the
# system itself is a whole root of this machine; pointing -L at the cross
# sysroot then would mix the sysroot's loader with the multiarch C library,
# which hangs in fork. The choice is made again at each configure.
#
# The command is kept in the build's cache, so that a script runs other
# programs of this machine exactly as the build runs its tests: step
# 85-other-linux.sh runs the arm64 package's program with it.
if(EXISTS ${ORVATEL_CROSS_LOADER})
  set(ORVATEL_EMULATED_ROOT /)
else()
  set(ORVATEL_EMULATED_ROOT /usr/${ORVATEL_CROSS_TRIPLET})
endif()
find_program(ORVATEL_QEMU ${ORVATEL_CROSS_QEMU})
if(ORVATEL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVATEL_QEMU} -L ${ORVATEL_EMULATED_ROOT} CACHE INTERNAL
    "How this machine's programs run here")
endif()

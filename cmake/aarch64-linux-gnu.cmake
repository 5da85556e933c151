# Cross-builds the Linux console program for aarch64 with Debian's cross compiler
# (g++-aarch64-linux-gnu); programs the build runs (tests, test discovery)
# run under qemu-user with Debian's cross sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(triplet aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ORVATEL_QEMU qemu-aarch64)
if(ORVATEL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVATEL_QEMU} -L /usr/${triplet})
endif()

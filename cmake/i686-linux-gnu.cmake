# Cross-builds the Linux program for i386 (32-bit PC) with Debian's
# g++-i686-linux-gnu; its tests run under qemu-user. The rest is shared:
# linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORVATEL_CROSS_TRIPLET i686-linux-gnu)
set(ORVATEL_CROSS_QEMU qemu-i386)
set(ORVATEL_CROSS_LOADER /lib/ld-linux.so.2)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# Cross-builds the Linux program for i386 (32-bit PC) with Debian's
# g++-i686-linux-gnu; its tests run under qemu-user. The rest is shared:
# linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ORVATEL_CROSS_TRIPLET i686-linux-gnu)
set(ORVATEL_CROSS_QEMU qemu-i386)
# amd64's own 32-bit C and C++ libraries (libc6-i386, lib32stdc++6; scripts/
# packages/cross.txt) make the whole root that its programs run in.
set(ORVATEL_CROSS_LOADER /lib/ld-linux.so.2)
# Debian's i386 does not assume SSE, so GCC warns that 16-byte vectors passed
# by value would be passed differently with it. The marker search's vectors
# never leave its own file, which is compiled one way only.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

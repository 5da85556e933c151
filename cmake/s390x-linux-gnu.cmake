# Cross-builds the Linux program for s390x, which is big-endian, with Debian's
# g++-s390x-linux-gnu; its tests run under qemu-user. The rest is shared:
# linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ORVATEL_CROSS_TRIPLET s390x-linux-gnu)
set(ORVATEL_CROSS_QEMU qemu-s390x)
set(ORVATEL_CROSS_LOADER /lib/ld64.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

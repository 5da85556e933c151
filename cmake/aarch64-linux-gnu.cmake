# Cross-builds the Linux program for arm64 with Debian's g++-aarch64-linux-gnu;
# its tests run under qemu-user. The rest is shared: linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ORVATEL_CROSS_TRIPLET aarch64-linux-gnu)
set(ORVATEL_CROSS_QEMU qemu-aarch64)
set(ORVATEL_CROSS_LOADER /lib/ld-linux-aarch64.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

# Cross-builds the Linux program for armhf (32-bit ARM with hardware floating
# point, as on 32-bit Raspberry Pi systems) with Debian's g++-arm-linux-gnueabihf;
# its tests run under qemu-user. The rest is shared: linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ORVATEL_CROSS_TRIPLET arm-linux-gnueabihf)
set(ORVATEL_CROSS_QEMU qemu-arm)
set(ORVATEL_CROSS_LOADER /lib/ld-linux-armhf.so.3)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)

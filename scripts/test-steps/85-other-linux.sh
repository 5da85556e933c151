#!/usr/bin/env bash
# The console program for other Linux machines, cross-built with Debian's cross
# compilers: arm64; s390x, which is big-endian; and the 32-bit armhf and i386,
# whose file offsets must be asked to be 64-bit. Its unit and end-to-end tests
# run under qemu-user. The builds are those of the README's commands, in the
# same folders with the same options (the README step leaves them to this
# step), and the packages below find the builds' objects in the compiler
# cache. Then the arm64 and armhf Debian packages, their window module
# built against Debian's Qt of that machine: their contents and dependencies,
# and the program in each converting the example and loading its window
# module, under qemu.
source "$(dirname "$0")/../lib/step-setup.sh"
for machine in aarch64 s390x armhf i386; do
  echo "--- $machine"
  cmake --preset "$machine" >/dev/null
  cmake --build --preset "$machine"
  fail_on_warnings "$(preset_build_folder "$machine")"
  ctest_noting_skips --preset "$machine" -j "$(nproc)"
done

for package in arm64:aarch64-linux-gnu armhf:arm-linux-gnueabihf; do
  architecture=${package%%:*} triplet=${package#*:}
  preset=$architecture-package
  build=$(preset_build_folder "$preset")
  echo "--- the $architecture package"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  fail_on_warnings "$build"
  rm -f "$build"/orvatel_*.deb
  (cd "$build" && cpack -G DEB >/dev/null)
  # The program in the package runs as the build's tests run: under the emulator
  # that cmake/linux-cross.cmake chose for the build, read from its cache.
  mapfile -t emulator < <(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:INTERNAL=//p' "$build/CMakeCache.txt" | tr ';' '\n')
  if ((${#emulator[@]} == 0)); then
    echo "$build has no emulator: qemu-user is not installed (scripts/install-deps --cross)" >&2
    exit 1
  fi
  tests/cross/check-debian-package.sh "$build"/orvatel_*_"$architecture".deb "$triplet" "${emulator[@]}"
done

echo "--- a machine without a Debian name"
tests/cross/check-unnamed-machine.sh

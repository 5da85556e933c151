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
set -euo pipefail
for build in aarch64:aarch64-linux-gnu s390x:s390x-linux-gnu armhf:arm-linux-gnueabihf i386:i686-linux-gnu; do
  name=${build%%:*} triplet=${build#*:}
  echo "--- $name"
  cmake -S . -B "build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$triplet.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DORVATEL_BUILD_TESTS=ON -DORVATEL_BUILD_WINDOW=OFF >/dev/null
  cmake --build "build-$name"
  ctest --test-dir "build-$name" --output-on-failure -j "$(nproc)"
done

for package in arm64:aarch64-linux-gnu armhf:arm-linux-gnueabihf; do
  architecture=${package%%:*} triplet=${package#*:}
  build=build-$architecture-pkg
  echo "--- the $architecture package"
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$triplet.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="lib/$triplet" >/dev/null
  cmake --build "$build"
  rm -f "$build"/orvatel_*.deb
  (cd "$build" && cpack -G DEB >/dev/null)
  # The program in the package runs as the build's tests run: under the emulator
  # that cmake/linux-cross.cmake chose for the build, read from its cache.
  mapfile -t emulator < <(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:INTERNAL=//p' "$build/CMakeCache.txt" | tr ';' '\n')
  if ((${#emulator[@]} == 0)); then
    echo "$build has no emulator: qemu-user is not installed (scripts/install-deps --cross)" >&2
    exit 1
  fi
  bash tests/cross/check-debian-package.sh "$build"/orvatel_*_"$architecture".deb "$triplet" "${emulator[@]}"
done

echo "--- a machine without a Debian name"
bash tests/cross/check-unnamed-machine.sh

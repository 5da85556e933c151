# The console program for other Linux machines, cross-built with Debian's cross
# compilers: arm64, and s390x, which is big-endian. Its unit and end-to-end tests
# run under qemu-user. The builds are those of the README's commands, so either
# finds the other's objects in the compiler cache, and the arm64 package below
# finds the arm64 build's. Then the arm64 Debian package, its window module built
# against Debian's arm64 Qt: its contents and dependencies, and the program in it
# converting the example and loading its window module, under qemu.
set -euo pipefail
for arch in aarch64 s390x; do
  echo "--- $arch"
  cmake -S . -B "build-$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/$arch-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DORVATEL_BUILD_TESTS=ON -DORVATEL_BUILD_WINDOW=OFF >/dev/null
  cmake --build "build-$arch"
  ctest --test-dir "build-$arch" --output-on-failure -j "$(nproc)"
done

echo "--- the arm64 package"
cmake -S . -B build-arm64-pkg -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib/aarch64-linux-gnu >/dev/null
cmake --build build-arm64-pkg
rm -f build-arm64-pkg/orvatel_*.deb
(cd build-arm64-pkg && cpack -G DEB >/dev/null)
# The program in the package runs as the build's tests run: under the emulator
# that cmake/linux-cross.cmake chose for the build, read from its cache.
mapfile -t emulator < <(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:INTERNAL=//p' build-arm64-pkg/CMakeCache.txt | tr ';' '\n')
if ((${#emulator[@]} == 0)); then
  echo "build-arm64-pkg has no emulator: qemu-aarch64 is not installed (scripts/install-deps --cross)" >&2
  exit 1
fi
bash tests/cross/check-debian-package.sh build-arm64-pkg/orvatel_*_arm64.deb aarch64-linux-gnu "${emulator[@]}"

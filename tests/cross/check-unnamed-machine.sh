#!/usr/bin/env bash
# A build for a machine that Debian has no name for configures like any other;
# only making its Debian package stops, and says why. The native g++ stands in
# for that machine's compiler, under a triplet that dpkg-architecture does not know.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/g++" <<'COMPILER'
#!/bin/sh
if [ "$1" = -dumpmachine ]; then echo mystery-unknown-linux-gnu; exit 0; fi
exec g++ "$@"
COMPILER
chmod +x "$work/g++"
cat >"$work/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mystery)
set(CMAKE_CXX_COMPILER $work/g++)
TOOLCHAIN

if ! cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DORVATEL_BUILD_WINDOW=OFF >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: configuring for a machine without a Debian name failed" >&2
  exit 1
fi
if (cd "$work/build" && cpack -G DEB) >"$work/cpack.log" 2>&1; then
  echo "FAIL: cpack made a Debian package for a machine without a Debian name" >&2
  exit 1
fi
if ! grep -q "No Debian architecture is known for mystery-unknown-linux-gnu" "$work/cpack.log"; then
  cat "$work/cpack.log"
  echo "FAIL: cpack did not say why it made no package" >&2
  exit 1
fi
echo "a machine without a Debian name: configured; the package step refused, saying why"

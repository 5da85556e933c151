# The whole suite on an optimised build with debug information.
set -euo pipefail
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVATEL_BUILD_TESTS=ON -DORVATEL_BUILD_BENCH=ON -DORVATEL_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

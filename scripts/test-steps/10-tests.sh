# The whole suite on an optimised build with debug information.
set -euo pipefail
scripts/configure-build
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The benchmark chain on small fixtures, in the native build of step 10 (configured
# here too, so the step also runs alone): every tool runs, both converters write
# the same files, the summary and chart are made. Its figures are not checked
# here; bench/run measures for real.
set -euo pipefail
scripts/configure-build
bench/run --quick --build build

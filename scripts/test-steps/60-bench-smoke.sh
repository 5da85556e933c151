# The benchmark chain on small fixtures, with the build of step 10: every tool
# runs, both converters write the same files, the summary and chart are made.
# Its figures are not checked here; bench/run measures for real.
set -euo pipefail
bench/run --quick --build build

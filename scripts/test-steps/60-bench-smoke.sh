# The benchmark chain on small fixtures, in the benchmark's own release build
# (build-bench/): every tool runs, both converters write the same files, the
# summary and chart are made. Its figures are not checked here; bench/run
# measures for real. The README step counts on this step for its bench/run --quick.
set -euo pipefail
bench/run --quick

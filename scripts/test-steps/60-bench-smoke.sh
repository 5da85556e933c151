# The benchmark chain on small fixtures, in the benchmark's own release build
# (build-bench/, the one the README's bench/run --quick then finds in the compiler
# cache): every tool runs, both converters write the same files, the summary and
# chart are made. Its figures are not checked here; bench/run measures for real.
set -euo pipefail
bench/run --quick

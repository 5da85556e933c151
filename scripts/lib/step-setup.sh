# Sourced first by every test step (scripts/test-steps/*.sh) and by
# scripts/run-tests: strict mode, the top of the checkout as the working folder
# whatever folder the step was started from, the compiler cache's folder and
# size, the check that fails a step on warnings in our own code, the
# presets' folders, and whether the run may act as root. Nothing here changes how a build folder is configured or
# compiled: a step builds exactly what the same preset builds by hand.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source scripts/lib/compiler-cache.sh
source scripts/lib/compiler-warnings.sh
source scripts/lib/presets.sh
source scripts/lib/skipped-parts.sh
source scripts/lib/root-access.sh

# Sourced first by every test step (scripts/test-steps/*.sh) and by
# scripts/run-tests: strict mode, the top of the checkout as the working folder
# whatever folder the step was started from, every build through the compiler
# cache, and warnings in our own code as errors.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source scripts/lib/compiler-cache.sh
export ORVATEL_WERROR=ON
source scripts/lib/presets.sh

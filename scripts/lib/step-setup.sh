# Sourced first by every test step (scripts/test-steps/*.sh) and by
# scripts/run-tests: strict mode, the top of the checkout as the working folder
# whatever folder the step was started from, every build through the compiler
# cache, and warnings in our own code as errors.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source scripts/lib/compiler-cache.sh
export ORVATEL_WERROR=ON

# The build folder that the configure preset $1 of CMakePresets.json names, as
# a path from the top of the checkout.
preset_build_folder() {
  python3 - "$1" <<'PYTHON'
import json, sys
presets = {p["name"]: p for p in json.load(open("CMakePresets.json"))["configurePresets"]}
preset = presets[sys.argv[1]]
while "binaryDir" not in preset:
    preset = presets[preset["inherits"]]
print(preset["binaryDir"].replace("${sourceDir}/", ""))
PYTHON
}

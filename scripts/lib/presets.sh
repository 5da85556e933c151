# Sourced by the test steps and the benchmarks.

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

#!/usr/bin/env bash
# clang-tidy over the product's own code (conversion/, startup/, texts/ and the
# window's shared part) with the checks of .clang-tidy, on the compile commands
# of the native build: any finding fails the step.
source "$(dirname "$0")/../lib/step-setup.sh"
cmake --preset native >/dev/null
build=$(preset_build_folder native)
mapfile -t sources < <(git ls-files 'conversion/*.cpp' 'startup/*.cpp' 'texts/*.cpp' 'window/*.cpp' |
  grep -v -e '/windows/' -e '/win32/' -e '^window/qt/')
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy-14 -p "$build" --quiet
echo "clang-tidy: no findings in ${#sources[@]} files"

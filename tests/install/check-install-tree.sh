#!/usr/bin/env bash
# Installs a build into a fresh prefix whose path holds blanks, checks that the
# tree holds exactly the expected files, and runs the installed program from
# there: it must convert the shipped example to the expected bytes.
# Usage: check-install-tree.sh BUILD_DIR SOURCE_DIR VERSION BIN_DIR MAN_DIR DATA_DIR DOC_DIR WINDOW_DIR WITH_WINDOW
#   the *_DIR: the install folders relative to the prefix;
#   WITH_WINDOW: 1 when the window module is part of the build.
set -euo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"
build=$(realpath "$1") source=$(realpath "$2") version=$3
bin_dir=$4 man_dir=$5 data_dir=$6 doc_dir=$7 window_dir=$8 with_window=$9
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/odd prefix/with blanks"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"


# The files outside the window folder, with their modes.
expected=$(LC_ALL=C sort <<EOF_LIST
755 $bin_dir/orvatel
644 $man_dir/man1/orvatel.1.gz
644 $data_dir/applications/orvatel.desktop
644 $data_dir/icons/hicolor/scalable/apps/orvatel.svg
644 $data_dir/bash-completion/completions/orvatel
644 $doc_dir/copyright
644 $doc_dir/changelog.gz
EOF_LIST
)
installed=$(cd "$prefix" && find . -path "./$window_dir" -prune -o \( -type f -o -type l \) -printf '%m %P\n' | LC_ALL=C sort)
[[ $installed == "$expected" ]] || fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"

modules=0
if [[ -d $prefix/$window_dir ]]; then modules=$(find "$prefix/$window_dir" -name '*.so*' | wc -l); fi
if [[ $with_window == 1 ]]; then
  ((modules > 0)) || fail "no window module in $window_dir"
else
  ((modules == 0)) || fail "a window module in $window_dir although none was built"
fi

# The installed program converts from its odd prefix, with names holding blanks.
mkdir "$work/out folder"
cp "$source/examples/chime.iff" "$work/my chime.iff"
(cd "$work" && "$prefix/$bin_dir/orvatel" "my chime.iff" "out folder/my chime.wav" >stdout) ||
  fail "the installed program exited with $?"
expected_conversion_output "my chime.iff" "out folder/my chime.wav" >"$work/expected-stdout"
cmp -s "$work/stdout" "$work/expected-stdout" || fail "standard output: $(cat -A "$work/stdout")"
python3 "$here/expected_wave.py" "$work/my chime.iff" "$work/expected.wav"
cmp "$work/expected.wav" "$work/out folder/my chime.wav" || fail "the converted file differs from the expected bytes"

# The installed companions are usable as installed.
bash "$here/check-manual.sh" "$prefix/$man_dir/man1/orvatel.1.gz" "$prefix/$bin_dir/orvatel" "$version" ||
  fail "manual page"
bash "$here/check-completion.sh" "$prefix/$data_dir/bash-completion/completions/orvatel" || fail "bash completion"
if [[ $with_window == 1 ]]; then
  bash "$here/check-window-module.sh" "$prefix/$bin_dir/orvatel" "$prefix/$window_dir/orvatel_window.so" ||
    fail "window module"
fi
bash "$here/check-desktop-entry.sh" "$prefix/$data_dir/applications/orvatel.desktop" \
  "$prefix/$data_dir/icons/hicolor/scalable/apps/orvatel.svg" || fail "desktop entry or icon"

end_of_checks
echo "install tree: complete under '$prefix', and the installed program converts"

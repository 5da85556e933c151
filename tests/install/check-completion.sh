#!/usr/bin/env bash
# Checks the bash completion of orvatel by calling it as bash would, in a folder
# of sample files, WAVE files, other files and a subfolder.
# Usage: check-completion.sh COMPLETION_FILE
# COMPLETION_FILE may also be "installed": then bash-completion's own loader
# must find the installed file by the command's name.
set -uo pipefail
source "$(dirname "$0")/../support/shell_helpers.sh"
completion=$1

source /usr/share/bash-completion/bash_completion || { echo "bash-completion is not installed"; exit 1; }
if [[ $completion == installed ]]; then
  complete -r orvatel 2>/dev/null
  _completion_loader orvatel
  complete -p orvatel >/dev/null 2>&1 || { echo "FAIL: bash-completion found no completion for orvatel"; exit 1; }
else
  source "$completion"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub 'my samples'
touch a.iff B.IFF 'with blank.iff' c.wav D.WAV notes.txt sub/x.iff

# Completes LINE (the cursor at its end) and compares the sorted candidates.
expect() {
  local line=$1 expected=$2
  local -a COMP_WORDS COMPREPLY=()
  local COMP_LINE=$line COMP_POINT=${#line} COMP_CWORD
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  local registration function
  registration=$(complete -p orvatel)
  function=${registration##*-F }
  function=${function%% *}
  "$function" orvatel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | paste -sd'|')
  if [[ $got != "$expected" ]]; then
    fail "'$line' completes to '$got', expected '$expected'"
  fi
}

expect 'orvatel ' '/?|B.IFF|a.iff|my samples|sub|with blank.iff'
expect 'orvatel w' 'with blank.iff'
expect 'orvatel su' 'sub'
expect 'orvatel sub/' 'sub/x.iff'
expect 'orvatel a.iff ' '/?|D.WAV|c.wav|my samples|sub'
expect 'orvatel a.iff c' 'c.wav'
expect 'orvatel /? a.iff ' '/?|D.WAV|c.wav|my samples|sub'
expect 'orvatel /x ' '/?|B.IFF|a.iff|my samples|sub|with blank.iff'
expect 'orvatel a.iff c.wav ' '/?'
expect 'orvatel /' '/?'"|$(compgen -d / | LC_ALL=C sort | paste -sd'|')"
expect 'orvatel /?' '/?'
expect "orvatel $work/sub/" "$work/sub/x.iff"
expect "orvatel $work/sub/x.iff " '/?|D.WAV|c.wav|my samples|sub'

end_of_checks
echo "bash completion: all cases passed"

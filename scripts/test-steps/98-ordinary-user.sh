#!/usr/bin/env bash
# The test command as a newcomer runs it: as an ordinary user (nobody) without
# root or a sudo that lets them act as root, with nothing of the caller's
# environment (env -i, no LANG: the POSIX locale), in a copy of the checkout
# that user owns. Steps 50 and 70, those that install the Debian package
# system-wide as root, run there through scripts/run-tests (other steps with
# ORVATEL_ORDINARY_USER_STEPS="10 50 ...", and in a locale with
# ORVATEL_ORDINARY_USER_LANG=C.UTF-8). They must pass, name in the table
# each part they skipped for want of root, never find sudo missing nor call it,
# and leave the machine as it was: no orvatel installed, nothing in /usr/local.
#
# The copy builds with a copy of the run's compiler cache, which that user owns
# (the cache may lie where that user cannot look, and a build under another
# umask leaves entries only their owner reads), and npm installs the page's
# modules from a copy of npm's cache; both go with the copy.
source "$(dirname "$0")/../lib/step-setup.sh"
source tests/support/shell_helpers.sh
steps=${ORVATEL_ORDINARY_USER_STEPS:-50 70}
if [[ $(id -u) != 0 ]]; then
  # An ordinary user's own run of the test command is this test already.
  [[ ${CI:-} == true ]] && fail_now "CI runs as root, and this step needs it to become an ordinary user"
  note_skipped "steps $steps as another, ordinary user: needs root to become that user"
  exit 0
fi
user=nobody group=$(id -gn nobody)

scratch=$(mktemp -d /tmp/orvatel-ordinary-user-XXXXXX)
copy=$scratch/orvatel
as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups)
finish() {
  # Wine's server for that user's prefix may still be winding down.
  if command -v wineserver >/dev/null; then
    "${as_user[@]}" env -i HOME="$scratch/home" timeout 30 wineserver -k >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap finish EXIT

# A fresh clone of the checkout's commit, with its uncommitted changes on top.
git clone -q --depth 1 "file://$PWD" "$copy"
git ls-files -z --modified --others --exclude-standard |
  while IFS= read -r -d '' name; do if [[ -e $name || -L $name ]]; then printf '%s\0' "$name"; fi; done |
  tar --null --no-recursion -T - -cf - | tar -xf - -C "$copy"
git ls-files -z --deleted | (cd "$copy" && xargs -0 -r rm -f --)
mkdir -p "$scratch/home"
if [[ -n ${CCACHE_DIR:-} && -d $CCACHE_DIR ]]; then cp -a "$CCACHE_DIR" "$scratch/cache"; else mkdir "$scratch/cache"; fi
if [[ -d $HOME/.npm ]]; then cp -a "$HOME/.npm" "$scratch/home/.npm"; fi
chown -R "$user:$group" "$scratch"

installed_before=$(ls /usr/local/bin /usr/local/lib 2>/dev/null | LC_ALL=C sort | tr '\n' ' ')
echo "--- as $user, with LANG ${ORVATEL_ORDINARY_USER_LANG:-unset}: scripts/run-tests $steps"
# Of this environment the run takes only the copy of the compiler cache, how
# many compiles run at once, and the machine's network settings (its proxy and
# certificates, for npm).
kept=(CCACHE_DIR="$scratch/cache" ${ORVATEL_ORDINARY_USER_LANG:+LANG=$ORVATEL_ORDINARY_USER_LANG})
for name in CMAKE_BUILD_PARALLEL_LEVEL http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY \
  NODE_EXTRA_CA_CERTS SSL_CERT_FILE SSL_CERT_DIR; do
  if [[ -n ${!name:-} ]]; then kept+=("$name=${!name}"); fi
done
set +e
"${as_user[@]}" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME="$scratch/home" USER="$user" LOGNAME="$user" "${kept[@]}" \
  "$copy/scripts/run-tests" $steps </dev/null 2>&1 | tee "$scratch/run.log"
status=${PIPESTATUS[0]}
set -e

((status == 0)) || fail "scripts/run-tests $steps as $user ended with status $status"
grep -qx '=== all steps passed' "$scratch/run.log" || fail "the run as $user did not end with '=== all steps passed'"
if grep -n -e 'sudo: ' -e 'sudo.*command not found' -e 'as_root: no root here' "$scratch/run.log"; then
  fail "a step called sudo, or found it missing"
fi
# Each step that installs the package names that part in the table as skipped.
for step in $steps; do
  case $step in
    50*) grep -q '^      skipped: the package installed system-wide with apt-get, used and removed: needs root' "$scratch/run.log" ||
      fail "the table does not name step 50's system-wide install as skipped" ;;
    70*) grep -q "^      skipped: the README's install of the Debian package with apt-get and its removal" "$scratch/run.log" ||
      fail "the table does not name the README's package blocks as skipped" ;;
  esac
done
if dpkg-query -W -f='${Status}' orvatel 2>/dev/null | grep -q 'install ok installed'; then fail "orvatel is installed"; fi
installed_after=$(ls /usr/local/bin /usr/local/lib 2>/dev/null | LC_ALL=C sort | tr '\n' ' ')
[[ $installed_after == "$installed_before" ]] || fail "/usr/local changed: '$installed_before' became '$installed_after'"

end_of_checks "ordinary user's"
echo "as $user, without root and with LANG ${ORVATEL_ORDINARY_USER_LANG:-unset}: scripts/run-tests $steps passed, the root parts named as skipped"

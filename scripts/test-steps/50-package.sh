#!/usr/bin/env bash
# The Debian package (the package preset, build-pkg/): made with CPack with its
# SHA256SUMS, then checked by lintian and hardening-check, unpacked and used
# from a scratch folder, and installed with apt, used and removed, by
# tests/install/check-debian-package.sh.
# As root: the package installed system-wide with apt-get, used and removed
source "$(dirname "$0")/../lib/step-setup.sh"
source scripts/lib/system-install.sh
system_wide=()
if system_install_runs; then system_wide=(--system-wide); fi
build=$(preset_build_folder package)
cmake --preset package >/dev/null
cmake --build --preset package
fail_on_warnings "$build"
rm -f "$build"/orvatel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/orvatel_*.deb)
echo "built $deb"
(cd "$build" && sha256sum -c SHA256SUMS)
tests/install/check-debian-package.sh "$deb" "${system_wide[@]}"

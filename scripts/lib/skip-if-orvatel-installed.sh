# Sourced by the test steps that install the Debian package and remove it again
# (50-package.sh, 70-readme.sh), before they do anything: they must not remove
# an orvatel that someone installed. If one is installed, the step ends here:
# skipped, or failed in CI, whose machine must start without it.
if dpkg-query -W -f='${Status}' orvatel 2>/dev/null | grep -q 'install ok installed'; then
  echo "orvatel is already installed on this machine; this step installs and removes it."
  if [[ ${CI:-} == true ]]; then exit 1; fi
  echo "SKIPPED: remove it (apt-get remove --purge orvatel) to run this step."
  exit 0
fi

# Sourced by scripts/lib/step-setup.sh: the compiler cache's folder and size for
# the test steps.
#
# Every build goes through ccache when it is installed, by hand or in a step:
# CMake puts cmake/compile-launcher in front of each compile, and the launcher
# sets what decides a hit (paths below the checkout hashed relative to it, the
# build folder not hashed). Nothing here changes a command line, so a step and
# a build typed by hand share the build folder and the cache.
#
# The cache is ccache's own (~/.cache/ccache unless CCACHE_DIR says otherwise),
# so a second run reuses every unchanged object, in a fresh clone too.
# ORVATEL_COLD_CACHE=1 (scripts/run-tests --cold) gives the run an empty cache of
# its own instead, to measure what a first run costs.
if command -v ccache >/dev/null; then
  if [[ ${ORVATEL_COLD_CACHE:-} == 1 && -z ${ORVATEL_COLD_CACHE_DIR:-} ]]; then
    ORVATEL_COLD_CACHE_DIR=$(mktemp -d /tmp/orvatel-cold-ccache-XXXXXX)
    export ORVATEL_COLD_CACHE_DIR CCACHE_DIR=$ORVATEL_COLD_CACHE_DIR
  fi
  # Named outright, so that a step that gives its commands another HOME (the
  # README step's newcomer) still finds the same cache.
  CCACHE_DIR=${CCACHE_DIR:-$(ccache --get-config cache_dir)}
  export CCACHE_DIR
  # A whole run's builds (a dozen ways) pass ccache's default of 5 GB.
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
else
  echo "ccache is not installed (scripts/install-deps --tests installs it): every build starts cold"
fi

# "HITS MISSES" in the stats logs given (CCACHE_STATSLOG: ccache adds a line per
# counter to it at each compile), or "- -" without ccache.
compiler_cache_counts() {
  if ! command -v ccache >/dev/null; then echo "- -"; return 0; fi
  cat -- "$@" 2>/dev/null | awk '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits++ }
    $1 == "cache_miss" { misses++ }
    END { print hits + 0, misses + 0 }'
}

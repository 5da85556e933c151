# Sourced by scripts/lib/step-setup.sh: every build of the test steps goes
# through ccache.
#
# CMake's presets take the launcher from CMAKE_<LANG>_COMPILER_LAUNCHER at every
# configure, so it covers every build folder the steps configure: the native,
# sanitizer, valgrind and fuzz builds, the packages, the cross builds (gcc for
# other machines, MinGW-w64), Emscripten's em++ and the README step's scratch
# copy. GoogleTest's sources, built into each cross build, are cached like our own.
#
# The cache is ccache's own (~/.cache/ccache unless CCACHE_DIR says otherwise),
# so a second run reuses every unchanged object, in a fresh clone too. Paths
# below the checkout are hashed relative to it (CCACHE_BASEDIR) and the build
# folder itself is not hashed (CCACHE_NOHASHDIR): the same sources built with the
# same flags in another folder or another clone hit the cache. ORVATEL_COLD_CACHE=1
# (scripts/run-tests --cold) gives the run an empty cache of its own instead, to
# measure what a first run costs.
if command -v ccache >/dev/null; then
  if [[ ${ORVATEL_COLD_CACHE:-} == 1 && -z ${ORVATEL_COLD_CACHE_DIR:-} ]]; then
    ORVATEL_COLD_CACHE_DIR=$(mktemp -d /tmp/orvatel-cold-ccache-XXXXXX)
    export ORVATEL_COLD_CACHE_DIR CCACHE_DIR=$ORVATEL_COLD_CACHE_DIR
  fi
  # Named outright, so that a step that gives its commands another HOME (the
  # README step's newcomer) still finds the same cache.
  CCACHE_DIR=${CCACHE_DIR:-$(ccache --get-config cache_dir)}
  export CCACHE_DIR
  export CCACHE_BASEDIR=$PWD
  export CCACHE_NOHASHDIR=true
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  export CMAKE_C_COMPILER_LAUNCHER=ccache
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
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

# Sourced by scripts/lib/step-setup.sh: a warning in our own code fails the test
# command, though it stops no build (cmake/Warnings.cmake).
#
# cmake/compile-launcher keeps what the compiler said about each file of the
# checkout in OBJECT.diagnostics, next to the object, at each compile of it and
# from the compiler cache alike (ccache gives back what the compiler said). So
# the build typed by hand, the quick loop and the steps build one folder with
# the same command lines, and a warning is not forgotten when another of them
# finds its object up to date.

# The objects in the compile commands read on standard input: what follows -o
# in each command that runs through cmake/compile-launcher.
launched_objects() {
  awk '/compile-launcher/ { for (i = 1; i < NF; i++) if ($i == "-o") { print $(i + 1); break } }'
}

# After a build in the folder $1: each object of its default targets that is up
# to date, whoever built it, with a warning in what its compiler said, is shown;
# if there is any, the function fails. An object that is not up to date counts
# at its next compile.
fail_on_warnings() {
  local build=$1 object count=0
  local -A stale=()
  if [[ ! -f $build/build.ninja ]]; then
    echo "fail_on_warnings: $build is no ninja build folder" >&2
    return 1
  fi
  while read -r object; do stale[$object]=1; done < <(ninja -C "$build" -n -v | launched_objects)
  while read -r object; do
    [[ -z ${stale[$object]:-} && -s $build/$object.diagnostics ]] || continue
    grep -q 'warning:' "$build/$object.diagnostics" || continue
    if ((count == 0)); then echo "=== warnings in our own code, which the test command counts as errors:"; fi
    cat "$build/$object.diagnostics"
    count=$((count + 1))
  done < <(ninja -C "$build" -t commands | launched_objects)
  if ((count)); then
    echo "=== objects in $build compiled with warnings: $count (what the compiler said is in OBJECT.diagnostics)"
    return 1
  fi
}

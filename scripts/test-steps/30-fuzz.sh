#!/usr/bin/env bash
# The fuzz target under libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer:
# the fuzzer's bytes are the sample file, each one converted and held against the
# reference model. It runs for FUZZ_SECONDS (60 by default), then prints the line
# coverage of conversion/ over the corpus it kept (build-fuzz/corpus, which a later
# run on the same machine goes on from). Inputs that fail land in build-fuzz/findings.
source "$(dirname "$0")/../lib/step-setup.sh"
seconds=${FUZZ_SECONDS:-60}
# The tools of clang's version, the one the fuzz preset builds with and
# scripts/packages/faults.txt installs. Nothing in the code asks for this one:
# clang 14 builds and runs the target too.
llvm=16

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target orvatel_fuzz_conversion orvatel_make_seeds
fail_on_warnings "$(preset_build_folder fuzz)"
cd "$(preset_build_folder fuzz)"
rm -rf seeds && tests/fuzz/orvatel_make_seeds seeds
mkdir -p corpus findings
# The target writes two small files per input; in memory that goes several times faster.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-$llvm

# A run that hangs for 10 s on one input counts as a failure, like a crash.
LLVM_PROFILE_FILE=/dev/null tests/fuzz/orvatel_fuzz_conversion -max_total_time="$seconds" -timeout=10 \
  -max_len=4096 -dict=../tests/fuzz/sample.dict -print_final_stats=1 -artifact_prefix=findings/ corpus seeds 2>&1 |
  grep -vE '^#[0-9]+[[:space:]]+(NEW|REDUCE)'

echo "Line coverage of conversion/ over the corpus:"
LLVM_PROFILE_FILE=coverage.profraw tests/fuzz/orvatel_fuzz_conversion -runs=0 corpus seeds >/dev/null 2>&1
llvm-profdata-$llvm merge -o coverage.profdata coverage.profraw
llvm-cov-$llvm report tests/fuzz/orvatel_fuzz_conversion -instr-profile=coverage.profdata ../conversion/

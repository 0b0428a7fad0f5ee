#!/bin/sh
# make fuzz: builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for FUZZ_SECONDS (default 60)
# on its seed corpus. Fails on any crash, leak, sanitizer report or hang.
#
#   FUZZ_SECONDS=30 scripts/fuzz.sh            every target, 30 s each
#   FUZZ_TARGETS="fuzz_reply" scripts/fuzz.sh  only these
#   FUZZ_BUILD=/tmp/bf scripts/fuzz.sh         another build folder
#
# What the fuzzers find on the way is kept in $FUZZ_BUILD/corpus/<target>
# (the seeds in fuzz/corpus stay as they are); a failing input is saved as
# $FUZZ_BUILD/artifacts/<target>-crash-... and can be replayed with
#   $FUZZ_BUILD/<target> <that file>
set -eu
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
targets=${FUZZ_TARGETS:-"fuzz_dialogue fuzz_reply fuzz_chunk_body fuzz_ini fuzz_raw_file"}
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORVIK_BUILD_FUZZ=ON -DZORVIK_BUILD_TESTS=OFF -DZORVIK_BUILD_GUI=OFF \
  -DZORVIK_BUILD_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets

# Per target: its longest input (a raw file may be a whole frame and more)
# and its dictionary of the phone's words.
max_len() {
  case "$1" in
    fuzz_raw_file) echo 200000 ;;
    fuzz_dialogue) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

mkdir -p "$build/artifacts"
summary=""
failed=0
for target in $targets; do
  corpus="$build/corpus/$target"
  log="$build/artifacts/$target.log"
  mkdir -p "$corpus"
  dict=""
  [ -f "fuzz/$target.dict" ] && dict="-dict=fuzz/$target.dict"
  echo "== $target: $seconds s"
  # A run that stops early has found something: libFuzzer exits non-zero
  # for a crash, a leak, a sanitizer report, a slow input (-timeout) or
  # running out of memory.
  # shellcheck disable=SC2086
  if "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$(max_len "$target")" -print_final_stats=1 $dict \
      -artifact_prefix="$build/artifacts/$target-" "$corpus" "fuzz/corpus/$target" \
      >"$log" 2>&1; then
    result="clean"
  else
    result="FAILED (see $log)"
    failed=1
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  inputs=$(find "$corpus" -type f | wc -l)
  summary="$summary$(printf '%-14s %6ss %10s runs  cov %5s  corpus %5s  %s' \
    "$target" "$seconds" "${runs:-?}" "${cov:-?}" "$inputs" "$result")
"
done

echo
echo "Fuzzing summary"
printf '%s' "$summary"
exit "$failed"

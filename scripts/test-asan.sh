#!/bin/sh
# make test-asan: two checks of memory and undefined behaviour, both must be
# clean.
#
# 1. The whole test suite built with clang, AddressSanitizer (with its leak
#    checker) and UndefinedBehaviorSanitizer, in build-asan/. The virtual
#    phone and the command line that the tests start are built the same way;
#    every report, theirs included, is written to a log file, so that a report
#    in a child that was meant to fail anyway still fails the run.
# 2. The integration tests (real pseudo-terminals, the virtual phone, the
#    command line, the fault tests) of the ordinary build in build/, under
#    valgrind, the command line included and the virtual phone not.
#
#   ASAN_BUILD=/tmp/ba VALGRIND_BUILD=/tmp/b scripts/test-asan.sh
#   SKIP_VALGRIND=1 scripts/test-asan.sh     the sanitizer half only
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
check=test-asan
. "$root/scripts/check-helpers.sh"

# Build folders may be given relative to the source tree or absolute.
asan=$(absolute "${ASAN_BUILD:-build-asan}")
plain=$(absolute "${VALGRIND_BUILD:-${BUILD:-build}}")
jobs=${JOBS:-$(nproc)}
failed=0

# --- 1. sanitizers -----------------------------------------------------------
cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZORVIK_SANITIZE=ON -DZORVIK_BUILD_BENCH=OFF >/dev/null
cmake --build "$asan" -j "$jobs"

reports="$asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
echo "== the test suite under AddressSanitizer and UBSan ($asan)"
# Sanitized programs run slower: the tests' ceilings on time and processor
# share are stretched (their floors never are).
if ! ZORVIK_TIME_FACTOR=2 ctest --test-dir "$asan" --output-on-failure --no-tests=error -j "$jobs"; then
  echo "test-asan: tests failed under the sanitizers"
  failed=1
fi
if [ -n "$(ls -A "$reports")" ]; then
  echo "test-asan: sanitizer reports:"
  for f in "$reports"/*; do
    echo "--- $f"
    head -n 60 "$f"
  done
  failed=1
fi
unset ASAN_OPTIONS UBSAN_OPTIONS

# --- 2. valgrind ---------------------------------------------------------------
if [ -n "${SKIP_VALGRIND:-}" ]; then
  exit "$failed"
fi
if [ ! -f "$plain/CMakeCache.txt" ]; then
  cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVIK_WERROR=ON >/dev/null
fi
cmake --build "$plain" -j "$jobs"

# The tests that talk over a real pseudo-terminal to another program.
integration=$(ctest --test-dir "$plain" -N | sed -n 's/^ *Test *#[0-9]*: *//p' |
  grep -E 'pty|cli|fault|capture' || true)
vglogs="$plain/valgrind"
rm -rf "$vglogs"
mkdir -p "$vglogs"
for test in $integration; do
  [ -x "$plain/$test" ] || continue
  echo "== $test under valgrind"
  # The command line that a test starts runs under valgrind too; the virtual
  # phone, which only plays the other end of the cable, does not. Everything
  # under valgrind is several times slower: ceilings are stretched, and a
  # test that hangs is stopped all the same. A program under valgrind keeps
  # that pace only with a core of its own, so a test runs no more of them at
  # once than there are cores; with more, each waits for the others and the
  # ceilings would hold only on a large machine.
  if ! (cd "$plain" && ZORVIK_TIME_FACTOR=4 ZORVIK_RUNS_AT_ONCE="$jobs" timeout 1200 valgrind --error-exitcode=86 --leak-check=full \
      --errors-for-leak-kinds=definite --show-leak-kinds=definite \
      --trace-children=yes --trace-children-skip='*zorvik-vphone*' \
      --log-file="$vglogs/$test.%p.log" "./$test" >"$vglogs/$test.out" 2>&1); then
    echo "test-asan: $test failed under valgrind:"
    tail -n 30 "$vglogs/$test.out"
    failed=1
  fi
done
for log in "$vglogs"/*.log; do
  [ -f "$log" ] || continue
  if grep -q 'ERROR SUMMARY: [1-9]' "$log"; then
    echo "--- $log"
    head -n 60 "$log"
    failed=1
  fi
done

if [ "$failed" -eq 0 ]; then
  echo "test-asan: clean under the sanitizers and under valgrind"
fi
exit "$failed"

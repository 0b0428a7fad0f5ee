# The shared words of the check scripts, sourced after `check=NAME` is set:
# lines prefixed with the script's name, a skip that CI (ZORVIK_CI set) turns
# into a failure, so that no part is quietly left out there, and commands
# whose output is shown only when they fail.
say() { echo "$check: $*"; }
fail() {
  say "FAILED: $*" >&2
  exit 1
}
skip() {
  [ -z "${ZORVIK_CI:-}" ] || fail "cannot run: $*"
  say "skipped: $*"
  exit 0
}
# quietly LOG COMMAND...: runs COMMAND with its output in LOG.
quietly() {
  log=$1
  shift
  "$@" >"$log" 2>&1 || {
    cat "$log" >&2
    fail "$*"
  }
}
# wait_for WHAT LOG COMMAND...: until COMMAND succeeds, for 10 s at the most;
# then LOG (when it holds anything) is shown and the check fails with WHAT.
wait_for() {
  what=$1 log=$2
  shift 2
  n=0
  until "$@" >/dev/null 2>&1; do
    n=$((n + 1))
    if [ "$n" -gt 100 ]; then
      [ ! -s "$log" ] || cat "$log" >&2
      fail "$what"
    fi
    sleep 0.1
  done
}

# The shared words of the check scripts, sourced after `check=NAME` is set:
# lines prefixed with the script's name, a skip that CI (ZORVIK_CI set) turns
# into a failure, so that no part is quietly left out there, and commands
# whose output is shown only when they fail.
# printf, not echo, which takes the backslashes of Windows paths for escapes.
say() { printf '%s\n' "$check: $*"; }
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
# wait_within SECONDS WHAT LOG COMMAND...: until COMMAND succeeds, for that
# long at the most; then LOG (when it names a file that holds anything) is
# shown and the check fails with WHAT.
wait_within() {
  seconds=$1 what=$2 log=$3
  shift 3
  n=0
  until "$@" >/dev/null 2>&1; do
    n=$((n + 1))
    if [ "$n" -gt $((seconds * 10)) ]; then
      [ -z "$log" ] || [ ! -s "$log" ] || cat "$log" >&2
      fail "$what (after $seconds s)"
    fi
    sleep 0.1
  done
}
# wait_for WHAT LOG COMMAND...: the same for 10 s.
wait_for() { wait_within 10 "$@"; }

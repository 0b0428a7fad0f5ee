# The shared words of the check scripts, sourced after `check=NAME` is set
# (and `root`, the source tree): lines prefixed with the script's name, a
# skip that CI (ZORVIK_CI set) turns into a failure, so that no part is
# quietly left out there (its status is ZORVIK_SKIP_STATUS, 0 unless a caller
# such as ctest asks for another), commands whose output is shown only when
# they fail, waits with a limit, the Debian packages a check needs, the
# processes it starts, and where the window's controls are.
# printf, not echo, which takes the backslashes of Windows paths for escapes.
say() { printf '%s\n' "$check: $*"; }
fail() {
  say "FAILED: $*" >&2
  exit 1
}
skip() {
  [ -z "${ZORVIK_CI:-}" ] || fail "cannot run: $*"
  say "skipped: $*"
  exit "${ZORVIK_SKIP_STATUS:-0}"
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
# within SECONDS COMMAND...: whether COMMAND succeeds within that long.
within() {
  seconds=$1
  shift
  n=0
  until "$@" >/dev/null 2>&1; do
    n=$((n + 1))
    [ "$n" -le $((seconds * 10)) ] || return 1
    sleep 0.1
  done
}
# wait_within SECONDS WHAT LOG COMMAND...: until COMMAND succeeds, for that
# long at the most; then LOG (when it names a file that holds anything) is
# shown and the check fails with WHAT.
wait_within() {
  seconds=$1 what=$2 log=$3
  shift 3
  within "$seconds" "$@" || {
    [ -z "$log" ] || [ ! -s "$log" ] || cat "$log" >&2
    fail "$what (after $seconds s)"
  }
}
# wait_for WHAT LOG COMMAND...: the same for 10 s.
wait_for() { wait_within 10 "$@"; }
# gone PID: whether process PID has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }
# absolute PATH: PATH taken from the source tree's root ($root) when relative.
absolute() { case $1 in /*) echo "$1" ;; *) echo "$root/$1" ;; esac; }
# have_packages SET: whether this machine has the Debian packages of SET, a
# set of scripts/install-deps.sh, which names every package; what it lacks is
# then in $lacking.
have_packages() { lacking=$("$root/scripts/install-deps.sh" --missing "$1"); }
# in_background LOG COMMAND...: COMMAND started with its output in LOG, its
# id in $started. COMMAND must be a program, not a shell function, so that
# the id is its own and not that of a shell waiting for it; it is told to
# end when this script ends, even by a signal that no trap sees.
background=""
in_background() {
  log=$1
  shift
  setpriv --pdeathsig TERM -- "$@" >"$log" 2>&1 &
  started=$!
  background="$background $started"
}
# ended PID: waits for PID, which in_background started, gives its status,
# and forgets it, so that no later stop_background hits a process that
# happens to get the same id.
ended() {
  set -- "$1" 0
  wait "$1" || set -- "$1" $?
  background=$(echo "$background" | tr ' ' '\n' | grep -vx "$1" | tr '\n' ' ')
  return "$2"
}
# stop_background: ends what in_background started, and waits for it.
stop_background() {
  for pid in $background; do kill "$pid" 2>/dev/null || true; done
  for pid in $background; do wait "$pid" 2>/dev/null || true; done
  background=""
}
# The Debian packages of this tree: deb_packages names them (debian/control),
# deb_file DIR PACKAGE is the file of one in DIR, at debian/changelog's version.
deb_packages() { sed -n 's/^Package: *//p' "$root/debian/control"; }
deb_file() {
  echo "$1/${2}_$(cd "$root" && dpkg-parsechangelog -SVersion)_$(dpkg --print-architecture).deb"
}
# control_place NAME: "LEFT TOP WIDTH HEIGHT" of the window's control NAME in
# its client area, read from the window's own layout (src/app/window_layout.h).
control_place() {
  place=$(sed -n "s/^inline constexpr QRect $1{\([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)};$/\1 \2 \3 \4/p" \
    "$root/src/app/window_layout.h")
  [ -n "$place" ] || fail "src/app/window_layout.h has no row for $1"
  echo "$place"
}
# control_centre NAME: "X Y", the middle of that control, where a test clicks it.
control_centre() {
  place=$(control_place "$1") || exit 1
  # shellcheck disable=SC2086
  set -- $place
  echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"
}
# client_area: "WIDTHxHEIGHT" of the window's client area, from the same layout.
client_area() {
  sed -n 's/^inline constexpr QSize kClientArea{\([0-9]*\), \([0-9]*\)};$/\1x\2/p' \
    "$root/src/app/window_layout.h" | grep . || fail "src/app/window_layout.h has no kClientArea"
}

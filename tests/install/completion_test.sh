#!/bin/bash
# The bash completion of zorvik-cli, run as bash runs it on Tab: words in
# COMP_WORDS, the completions it offers in COMPREPLY. --port asks a copy of
# the real zorvik-cli, whose settings beside it store a port of their own:
# the virtual phone's terminal, under a link named "phone".
# Usage: completion_test.sh COMPLETION_FILE ZORVIK_CLI ZORVIK_VPHONE
set -u
completion=$1
cli=$2
vphone=$3

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-completion.XXXXXX")
phone_pid=""
trap '[ -n "$phone_pid" ] && kill "$phone_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
"$vphone" --link "$tmp/phone" >"$tmp/vphone.out" 2>&1 &
phone_pid=$!
for _ in $(seq 100); do [ -e "$tmp/phone" ] && break; sleep 0.05; done
cp "$cli" "$tmp/zorvik-cli"
printf '[General]\r\nComPort=%s\r\n' "$tmp/phone" >"$tmp/zorvik.ini"
mkdir "$tmp/pictures"
touch "$tmp/picture.png" "$tmp/a.raw" "$tmp/b.raw"

# shellcheck source=/dev/null
. "$completion"

failures=0
# expect "WORDS BEFORE THE CURSOR|WORD AT THE CURSOR" "COMPLETIONS, SORTED"
expect() {
  local before=${1%|*} current=${1##*|}
  local -a words
  read -r -a words <<<"$before"
  COMP_WORDS=("$tmp/zorvik-cli" "${words[@]}" "$current")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _zorvik_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ')
  got=${got% }
  if [ "$got" != "$2" ]; then
    echo "FAILED: zorvik-cli $before [$current]: got '$got', want '$2'"
    failures=$((failures + 1))
  fi
}

expect "|" "--help --version capture convert help ports"
expect "|co" "convert"
expect "help|" "capture convert ports"
expect "capture|--p" "--pims --port"
expect "capture --pims|--no" "--no-pims"
expect "capture|--port" "--port"
# Whatever else this machine has, the stored port is among the ports listed;
# Tab offers their names, without what each is, and "auto".
ports=$({
  "$tmp/zorvik-cli" ports | cut -f1
  echo auto
} | LC_ALL=C sort | tr '\n' ' ')
ports=${ports% }
case " $ports " in
  *" $tmp/phone "*) ;;
  *)
    echo "FAILED: zorvik-cli ports did not list the stored port: '$ports'"
    failures=$((failures + 1))
    ;;
esac
expect "capture --port|" "$ports"
expect "capture --port =|" "$ports"
expect "capture --port|$tmp/ph" "$tmp/phone"
expect "capture --baud|11" "115200"
expect "capture --baud =|12" "1250000"
expect "capture|--baud=92" "--baud=921600"
expect "capture --dir|" ""
expect "capture -o|$tmp/pic" "$tmp/picture.png $tmp/pictures"
expect "capture --raw|$tmp/a" "$tmp/a.raw"
expect "convert|$tmp/" "$tmp/a.raw $tmp/b.raw $tmp/phone $tmp/picture.png $tmp/pictures $tmp/vphone.out $tmp/zorvik-cli $tmp/zorvik.ini"
expect "convert $tmp/a.raw|--" "--format --help --output --quiet --scale --verbose"
expect "convert --format|" "bmp png"
expect "convert $tmp/a.raw --output|$tmp/pictures" "$tmp/pictures"
expect "ports|--" "--baud --help --only --probe --quiet --verbose"
expect "ports --probe --baud|92" "921600"
expect "capture|--sc" "--scale"
expect "capture|--f" "--format"
expect "capture --format|" "bmp png"
expect "capture|--c" "--count"
expect "capture --scale|" "1 2 3 4 5 6 7 8"
expect "convert $tmp/a.raw|--s" "--scale"

if [ "$(complete -p zorvik-cli)" != "complete -F _zorvik_cli zorvik-cli" ]; then
  echo "FAILED: the completion does not register for zorvik-cli"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "passed"

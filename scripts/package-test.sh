#!/bin/sh
# The Debian packages, checked as a user meets them: built with `make deb`,
# clean of lintian errors, with a valid desktop entry and AppStream data;
# installed with apt-get, the installed zorvik-cli captures from the
# installed virtual phone, the manual pages are found, the installed window
# keeps its settings in ~/.config/zorvik (under a HOME of its own); then the
# packages are removed again, with whatever their install brought along.
#
# Usage: scripts/package-test.sh [BUILD]
#   BUILD  the host build, whose zorvik-cli captures the same phone for
#          comparison (default: build, or $BUILD)
# Skips with a message, and exit status 0, when a tool is missing, except in
# CI (ZORVIK_CI set), where that fails.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

absolute() { case $1 in /*) echo "$1" ;; *) echo "$root/$1" ;; esac; }
build=$(absolute "${1:-${BUILD:-build}}")
jobs=${JOBS:-$(nproc)}

check=package-test
. "$root/scripts/check-helpers.sh"

for tool in dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian help2man:help2man \
  rsvg-convert:librsvg2-bin desktop-file-validate:desktop-file-utils appstreamcli:appstream \
  man:man-db Xvfb:xvfb xdotool:xdotool; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || skip "no ${tool%%:*} (Debian package ${tool#*:})"
done
for program in zorvik-cli zorvik-image-compare; do
  [ -x "$build/$program" ] || fail "no $build/$program: build the host tree first"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-package.XXXXXX")
pids=""
window_pid=""
installed_by_us=""
sudo=""
stop_all() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
  pids=""
}
cleanup() {
  [ -z "$window_pid" ] || kill "$window_pid" 2>/dev/null || true
  stop_all
  if [ -n "$installed_by_us" ]; then remove_packages || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

JOBS=$jobs scripts/make-deb.sh
version=$(dpkg-parsechangelog -SVersion)
arch=$(dpkg --print-architecture)
packages=$(sed -n 's/^Package: *//p' debian/control)
debs=""
for package in $packages; do
  deb="$root/dist/${package}_${version}_${arch}.deb"
  [ -f "$deb" ] || fail "make deb left no $deb"
  debs="$debs $deb"
done

# --- lintian: no error, and every warning explained --------------------------
say "lintian"
# shellcheck disable=SC2086
lintian --fail-on error $debs >"$tmp/lintian.txt" 2>&1 || {
  cat "$tmp/lintian.txt" >&2
  fail "lintian found errors"
}
for tag in $(sed -n 's/^W: [^ ]* \([^ ]*\).*/\1/p' "$tmp/lintian.txt" | sort -u); do
  grep -q "\`$tag\`" docs/packaging.md || {
    cat "$tmp/lintian.txt" >&2
    fail "lintian's warning $tag is not explained in docs/packaging.md"
  }
done
grep '^[WE]: ' "$tmp/lintian.txt" || true

# --- the desktop's files, as packaged ----------------------------------------
say "the desktop entry and the AppStream data"
dpkg-deb -x "$root/dist/zorvik_${version}_${arch}.deb" "$tmp/unpacked"
quietly "$tmp/desktop.log" desktop-file-validate "$tmp"/unpacked/usr/share/applications/*.desktop
quietly "$tmp/appstream.log" appstreamcli validate --no-net "$tmp"/unpacked/usr/share/metainfo/*.xml

# --- installed ----------------------------------------------------------------
for package in $packages; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    say "skipped the install: $package is installed here already, and stays as it is"
    exit 0
  fi
done
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "installing the packages needs root or sudo without a password"
  sudo="sudo"
fi

installed_packages() {
  dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | sed -n 's/^ii *//p' | sort
}
installed_packages >"$tmp/before.txt"
remove_packages() {
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $packages >"$tmp/purge.log" 2>&1
  # What the install brought along goes too, and only that.
  installed_packages >"$tmp/after.txt"
  extra=$(comm -13 "$tmp/before.txt" "$tmp/after.txt" | tr '\n' ' ')
  if [ -n "$extra" ]; then
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $extra >>"$tmp/purge.log" 2>&1
  fi
  installed_by_us=""
}

say "installing$(for d in $debs; do printf ' %s' "$(basename "$d")"; done)"
installed_by_us=yes
# shellcheck disable=SC2086
quietly "$tmp/install.log" $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $debs

# Nothing of the user's: a HOME, a runtime folder and settings of this test's own.
home=$tmp/home
mkdir -p "$home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
as_user() { env -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$tmp/runtime" "$@"; }

say "a capture from the installed virtual phone"
as_user /usr/bin/zorvik-vphone --link "$tmp/phone" >"$tmp/vphone.log" 2>&1 &
pids="$pids $!"
wait_for "the installed virtual phone did not start" "$tmp/vphone.log" test -e "$tmp/phone"
quietly "$tmp/installed.log" as_user /usr/bin/zorvik-cli capture --port "$tmp/phone" \
  --raw "$tmp/installed.raw" -o "$tmp/installed.png"
quietly "$tmp/built.log" as_user "$build/zorvik-cli" capture --port "$tmp/phone" \
  --raw "$tmp/built.raw" -o "$tmp/built.png"
cmp "$tmp/installed.raw" "$tmp/built.raw" || fail "the installed capture read another file"
quietly "$tmp/compare.log" "$build/zorvik-image-compare" "$tmp/installed.png" "$tmp/built.png"

say "the manual pages and the completion"
for page in zorvik zorvik-cli zorvik-vphone; do
  found=$(man -w "$page" 2>&1) || fail "man -w $page: $found"
  case $found in
    /usr/share/man/man1/"$page".1.gz) ;;
    *) fail "man -w $page found $found" ;;
  esac
done
bash -c '. /usr/share/bash-completion/completions/zorvik-cli && complete -p zorvik-cli' \
  >/dev/null || fail "the installed bash completion does not register"

say "the installed window keeps its settings in ~/.config/zorvik"
display=":$(($$ % 400 + 500))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids="$pids $!"
wait_for "Xvfb did not start" "$tmp/xvfb.log" env DISPLAY="$display" xdotool getdisplaygeometry
# Opens the window, waits for it, and closes it with its exit button, which
# writes the settings.
window_found() { DISPLAY=$display xdotool search --onlyvisible --name '^Zorvik$' >"$tmp/window.id"; }
window_gone() { ! kill -0 "$window_pid"; }
run_window() {
  as_user DISPLAY="$display" QT_QPA_PLATFORM=xcb /usr/bin/zorvik >"$tmp/window.log" 2>&1 &
  window_pid=$!
  wait_for "the installed window did not open" "$tmp/window.log" window_found
  # "Выход" stands at 200,200 and is 89 x 25. (Without a window manager no
  # window is active, so keys would not reach it.)
  sleep 0.3
  DISPLAY=$display xdotool mousemove --window "$(head -n 1 "$tmp/window.id")" 244 212 click 1 \
    2>/dev/null || true
  wait_for "the installed window did not close with its exit button" "$tmp/window.log" window_gone
  status=0
  wait "$window_pid" || status=$?
  window_pid=""
  [ "$status" -eq 0 ] || fail "the installed window ended with status $status"
}
ini=$home/.config/zorvik/zorvik.ini
run_window
[ -f "$ini" ] || fail "the window wrote no $ini"
grep -q '^BaudRate=115200' "$ini" || fail "the first run wrote no speed: $(cat "$ini")"
# A second run reads what is stored and writes it back.
printf '[General]\nComPort=%s\nBaudRate=57600\nPIMS_mode=2\n' "$tmp/phone" >"$ini"
run_window
expected=$(printf '[General]\nComPort=%s\nBaudRate=57600\nPIMS_mode=0' "$tmp/phone")
[ "$(cat "$ini")" = "$expected" ] || fail "the second run wrote $(cat "$ini")"
stop_all

say "removing the packages"
remove_packages
installed_packages >"$tmp/after.txt"
cmp -s "$tmp/before.txt" "$tmp/after.txt" || {
  diff "$tmp/before.txt" "$tmp/after.txt" >&2 || true
  fail "the installed packages are not those of before"
}
for file in /usr/bin/zorvik /usr/bin/zorvik-cli /usr/bin/zorvik-vphone; do
  [ ! -e "$file" ] || fail "$file is still there"
done
say "passed: lintian, the desktop's files, a capture, the manual pages and the settings of the installed packages, and their removal"

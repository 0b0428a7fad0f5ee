#!/bin/sh
# The Debian packages, installed and used as a user meets them: installed with
# apt-get, the installed zorvik-cli captures from the installed virtual phone,
# the manual pages are found, the completion registers, the installed window
# keeps its settings in ~/.config/zorvik (under a HOME of its own); then the
# packages are removed again, with whatever their install brought along, and
# the machine's list of packages is what it was. This installs system-wide:
# `make test-package` runs it, and it refuses to run where a Zorvik package
# is installed already, so that it never removes a Zorvik it did not install.
#
# Usage: scripts/package-test.sh [BUILD [DEBS]]
#   BUILD  the host build, whose zorvik-cli captures the same phone for
#          comparison (default: build, or $BUILD)
#   DEBS   the packages' folder (default: BUILD/debs), made by
#          scripts/make-deb.sh when it holds none
# Skips with a message when a tool or root is missing, except in CI
# (ZORVIK_CI set), where that fails.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

check=package-test
. "$root/scripts/check-helpers.sh"
build=$(absolute "${1:-${BUILD:-build}}")
debs_dir=$(absolute "${2:-$build/debs}")
have_packages package || skip "no Debian package$lacking (scripts/install-deps.sh package)"
for program in zorvik-cli zorvik-image-compare; do
  [ -x "$build/$program" ] || fail "no $build/$program: build the host tree first"
done

packages=$(deb_packages)
# Installed, half installed or removed with its settings kept: dpkg knows it,
# and the purge at the end would take it away.
for package in $packages; do
  case $(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null) in
    "" | un* | pn*) ;;
    *)
      fail "$package is installed on this machine; this test installs and then purges it," \
        "so it does not run here (apt-get purge $(echo $packages) first, if that Zorvik may go)"
      ;;
  esac
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "installing the packages needs root or sudo without a password"
  sudo="sudo"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-package.XXXXXX")
installed_by_us=""
cleanup() {
  stop_background
  if [ -n "$installed_by_us" ]; then remove_packages || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

debs=""
for package in $packages; do
  deb=$(deb_file "$debs_dir" "$package")
  [ -f "$deb" ] || JOBS=${JOBS:-$(nproc)} scripts/make-deb.sh "$debs_dir"
  [ -f "$deb" ] || fail "scripts/make-deb.sh left no $deb"
  debs="$debs $deb"
done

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

# From here on nothing of the user's: a HOME, a runtime folder and settings
# of this test's own.
home=$tmp/home
mkdir -p "$home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$home" XDG_RUNTIME_DIR="$tmp/runtime"
unset XDG_CONFIG_HOME

say "a capture from the installed virtual phone"
in_background "$tmp/vphone.log" /usr/bin/zorvik-vphone --link "$tmp/phone"
wait_for "the installed virtual phone did not start" "$tmp/vphone.log" test -e "$tmp/phone"
quietly "$tmp/installed.log" /usr/bin/zorvik-cli capture --port "$tmp/phone" \
  --raw "$tmp/installed.raw" -o "$tmp/installed.png"
quietly "$tmp/built.log" "$build/zorvik-cli" capture --port "$tmp/phone" \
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
in_background "$tmp/xvfb.log" Xvfb "$display" -screen 0 800x600x24 -nolisten tcp
wait_for "Xvfb did not start" "$tmp/xvfb.log" env DISPLAY="$display" xdotool getdisplaygeometry
exit_button=$(control_centre Button1)
# Opens the window, waits for it, and closes it with its exit button, which
# writes the settings. (Without a window manager no window is active, so keys
# would not reach it.)
window_found() { DISPLAY=$display xdotool search --onlyvisible --name '^Zorvik$' >"$tmp/window.id"; }
run_window() {
  in_background "$tmp/window.log" env DISPLAY="$display" QT_QPA_PLATFORM=xcb /usr/bin/zorvik
  window_pid=$started
  wait_for "the installed window did not open" "$tmp/window.log" window_found
  sleep 0.3
  # shellcheck disable=SC2086
  DISPLAY=$display xdotool mousemove --window "$(head -n 1 "$tmp/window.id")" $exit_button \
    click 1 2>/dev/null || true
  wait_for "the installed window did not close with its exit button" "$tmp/window.log" \
    gone "$window_pid"
  status=0
  ended "$window_pid" || status=$?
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
stop_background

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
say "passed: a capture, the manual pages, the completion and the settings of the installed" \
  "packages, and their removal"

#!/bin/sh
# The Windows build, proved under Wine. Cross-builds the core tests and the
# two programs with MinGW-w64 and packs the zip (scripts/windows-build.sh),
# runs the tests in a throw-away Wine prefix, then unpacks the zip into a
# fresh folder and runs what a Windows user gets, against the virtual phone
# through a Wine COM port:
#   - zorvik-cli.exe captures, and its picture, raw file and dialogue are the
#     Linux ones;
#   - zorvik.exe, in a real window on Xvfb: its client area is 302 x 252; a
#     click on "Снимок..." shows the Linux capture pixel for pixel; a raw file
#     chosen in the open dialog is shown; the save dialog writes a bitmap that
#     reads back as the picture; Esc closes the window, which writes zorvik.ini
#     through the profile API, in the ANSI code page with CR LF.
#
# Usage: scripts/wine-test.sh [LINUX_BUILD [WINDOWS_BUILD]]
#   LINUX_BUILD    the host build with zorvik-vphone, zorvik-cli and
#                  zorvik-image-compare (default: build, or $BUILD)
#   WINDOWS_BUILD  where the cross build goes (default: build-win64)
# Skips with a message, and exit status 0, when something it needs is
# missing, except in CI (ZORVIK_CI set), where that fails; any failure gives
# a non-zero status.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

absolute() { case $1 in /*) echo "$1" ;; *) echo "$root/$1" ;; esac; }
linux_build=$(absolute "${1:-${BUILD:-build}}")
win_build=$(absolute "${2:-build-win64}")
jobs=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
com=COM5

check=wine-test
. "$root/scripts/check-helpers.sh"
# A failure of the window also keeps what the screen showed.
fail() {
  say "FAILED: $*" >&2
  if [ -e "${tmp:-}/screen.xwd" ]; then
    cp "$tmp/screen.xwd" "$win_build/wine-window-screen.xwd" 2>/dev/null &&
      say "the screen at the failure: $win_build/wine-window-screen.xwd" >&2
  fi
  exit 1
}

need() {  # need COMMAND PACKAGE
  command -v "$1" >/dev/null 2>&1 || skip "no $1 (Debian package $2)"
}
need $triple-g++-posix g++-mingw-w64-x86-64-posix
need wine "wine and wine64"
need Xvfb xvfb
need xdotool xdotool
need unzip unzip
need ninja ninja-build
need dpkg-source dpkg-dev
[ -f /usr/src/googletest/CMakeLists.txt ] ||
  skip "no GoogleTest sources in /usr/src/googletest (Debian package googletest)"
[ -f /usr/$triple/lib/libz.a ] || skip "no zlib for MinGW-w64 (Debian package libz-mingw-w64-dev)"
[ -f /usr/lib/x86_64-linux-gnu/cmake/Qt6CoreTools/Qt6CoreToolsConfig.cmake ] ||
  skip "no Qt host tools (Debian package qt6-base-dev-tools)"
# The end-to-end runs need the host's programs.
for program in zorvik-vphone zorvik-cli zorvik-image-compare; do
  [ -x "$linux_build/$program" ] || fail "no $linux_build/$program: build the host tree first"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-wine.XXXXXX")
pids=""
phone_pid=""
stop_phone() {
  if [ -n "$phone_pid" ]; then
    kill "$phone_pid" 2>/dev/null || true
    wait "$phone_pid" 2>/dev/null || true
    phone_pid=""
  fi
}
cleanup() {
  stop_phone
  WINEPREFIX=$tmp/prefix wineserver -k >/dev/null 2>&1 || true
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

JOBS=$jobs scripts/windows-build.sh "$win_build" >"$tmp/zip-path" || fail "the Windows build"
zip_file=$(tail -n 1 "$tmp/zip-path")

# A Wine of our own: no display, no question asked, nothing of the user's.
# Its ports COM1 to COM16 are all ours, COM5 leading to the virtual phone's
# link and the others to nothing, so that no serial device of the machine is
# opened: Wine numbers those from COM17 on.
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
say "setting up a Wine prefix"
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1  # one server for everything below, stopped by the cleanup
quietly "$tmp/wineboot.log" timeout 300 wineboot -i
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n'
  for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do
    if [ "COM$n" = $com ]; then target=$(echo "$tmp/phone" | sed 's/\\/\\\\/g'); else target=""; fi
    printf '"COM%s"="%s"\r\n' $n "$target"
  done
} >"$tmp/ports.reg"
quietly "$tmp/ports.log" timeout 120 wine reg import "$(winepath -w "$tmp/ports.reg")"
# Starts Wine again, as the ports are read when it starts. Its services come
# up under wineboot, whose output goes to a log: started by a test instead,
# they would hold that test's output open, and ctest would wait for it.
restart_wine() {
  wineserver -k
  wineserver -w
  wineserver -p >/dev/null 2>&1
  quietly "$tmp/wineboot.log" timeout 300 wineboot
}
restart_wine

say "running the core tests under Wine"
ctest --test-dir "$win_build" --output-on-failure -j "$jobs" || fail "the tests under Wine"

# What the Windows user unpacks.
mkdir "$tmp/unpacked"
quietly "$tmp/unzip.log" unzip "$zip_file" -d "$tmp/unpacked"
programs=$(find "$tmp/unpacked" -name zorvik.exe -exec dirname {} \;)
for file in zorvik.exe zorvik-cli.exe README.txt; do
  [ -f "$programs/$file" ] || fail "the zip has no $file"
done
[ "$(find "$tmp/unpacked" -type f | wc -l)" -eq 3 ] || fail "the zip holds more than its three files"
# The window opens no console beside it; the command line is one.
subsystem() { $triple-objdump -p "$programs/$1" | sed -n 's/^Subsystem[ \t]*[0-9a-f]*[ \t]*//p'; }
[ "$(subsystem zorvik.exe)" = "(Windows GUI)" ] || fail "zorvik.exe is not a GUI program"
[ "$(subsystem zorvik-cli.exe)" = "(Windows CUI)" ] || fail "zorvik-cli.exe is not a console program"

# One virtual phone per capture, so that each starts from the same card.
start_phone() {
  rm -f "$tmp/phone"
  "$linux_build/zorvik-vphone" --link "$tmp/phone" --log "$tmp/dialogue-$1.log" \
    >"$tmp/vphone-$1.log" 2>&1 &
  phone_pid=$!
  wait_within 10 "the virtual phone did not start" "" test -e "$tmp/phone"
}

options="--baud 115200 --no-pims --dir /"

say "capturing with the unpacked zorvik-cli.exe through Wine's $com"
start_phone windows
# shellcheck disable=SC2086
(cd "$tmp" && timeout 300 wine "$programs/zorvik-cli.exe" capture --port $com $options \
  --raw windows.raw -o windows.png </dev/null >"$tmp/windows.out" 2>&1) || {
  cat "$tmp/windows.out" "$tmp/vphone-windows.log" >&2
  fail "zorvik-cli.exe capture"
}
stop_phone

say "capturing on Linux"
start_phone linux
# shellcheck disable=SC2086
(cd "$tmp" && timeout 300 "$linux_build/zorvik-cli" capture --port "$tmp/phone" $options \
  --raw linux.raw -o linux.png </dev/null >"$tmp/linux.out" 2>&1) || {
  cat "$tmp/linux.out" "$tmp/vphone-linux.log" >&2
  fail "zorvik-cli capture"
}
stop_phone

compare="$linux_build/zorvik-image-compare"
# The phone heard the same lines, prompts included, from both programs.
cmp "$tmp/dialogue-windows.log" "$tmp/dialogue-linux.log" || {
  diff "$tmp/dialogue-windows.log" "$tmp/dialogue-linux.log" >&2 || true
  fail "the Windows dialogue differs from the Linux one"
}
cmp "$tmp/windows.raw" "$tmp/linux.raw" || fail "the phone's file came differently"
"$compare" "$tmp/windows.png" "$tmp/linux.png" ||
  fail "the Windows picture differs from the Linux one"
# The same raw file opened by the Windows program gives the same picture again.
(cd "$tmp" && timeout 300 wine "$programs/zorvik-cli.exe" convert linux.raw -o converted.png \
  </dev/null >"$tmp/convert.out" 2>&1) || {
  cat "$tmp/convert.out" >&2
  fail "zorvik-cli.exe convert"
}
"$compare" "$tmp/converted.png" "$tmp/linux.png" ||
  fail "the converted picture differs from the Linux one"

# ---- The window -----------------------------------------------------------
say "running the unpacked zorvik.exe in a window"
# A frame that no capture gives: the phone's card one row up, the last row
# black. The Linux conversion of it is what the window must show.
{
  tail -c +705 "$tmp/linux.raw"
  head -c 704 /dev/zero
} >"$tmp/shifted.raw"
quietly "$tmp/shifted.out" "$linux_build/zorvik-cli" convert "$tmp/shifted.raw" -o "$tmp/shifted.png"

# A screen of our own, whose pixels Xvfb keeps in a file as an X window dump.
mkdir "$tmp/screen"
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -fbdir "$tmp/screen" -nolisten tcp \
  >"$tmp/xvfb.log" 2>&1 &
pids="$pids $!"
exec 3>&-
wait_within 30 "Xvfb did not start" "" test -s "$tmp/display"
DISPLAY=:$(head -n 1 "$tmp/display")
export DISPLAY
ln -s "$tmp/screen/Xvfb_screen0" "$tmp/screen.xwd"
# Wine's processes took no display so far: start them again on this one.
restart_wine

# The settings file beside the program, as a user who chose the phone's port
# left it. Under Wine every port of the prefix opens, so the list holds COM1
# to COM16 and the stored port picks ours. The speed and the mode come back
# as the lists show them: 57600 as it was, the mode 2 (off) as 0.
printf '[General]\r\nComPort=%s\r\nBaudRate=57600\r\nPIMS_mode=2\r\n' $com \
  >"$programs/zorvik.ini"
start_phone window
(cd "$tmp" && exec timeout 300 wine "$programs/zorvik.exe" </dev/null >"$tmp/zorvik.out" 2>&1) &
window_pid=$!
pids="$pids $window_pid"

window_id() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
wait_within 120 "the window \"Zorvik\" did not open" "" window_id Zorvik
main=$(window_id Zorvik)
# The file dialogs have no title of their own (Windows shows "Open" or "Save
# As" in the system's language, Wine nothing): they are the program's other
# window.
dialog_id() {
  xdotool search --onlyvisible --class '^zorvik\.exe$' | grep -vx "$main" | head -n 1 | grep .
}
# The X window that Wine gives the Windows window is its client area.
eval "$(xdotool getwindowgeometry --shell "$main")"
say "the window's client area is ${WIDTH}x$HEIGHT at $X,$Y"
[ "${WIDTH}x$HEIGHT" = 302x252 ] || fail "the client area is ${WIDTH}x$HEIGHT, not 302x252"
left=$X top=$Y
picture="$tmp/screen.xwd@$((left + 8)),$((top + 8)),176x220"

# click X Y: a click at that point of the client area.
click() { xdotool mousemove "$((left + $1))" "$((top + $2))" click 1; }
shows() { "$compare" "$picture" "$1"; }
# expect_shown WHAT PICTURE: waits for the picture area to show PICTURE.
expect_shown() {
  n=0
  until shows "$2" >"$tmp/shown.out" 2>&1; do
    n=$((n + 1))
    [ $n -le 600 ] || {
      cat "$tmp/shown.out" >&2
      fail "$1: the window does not show the expected picture"
    }
    sleep 0.05
  done
}
# choose_in_dialog WHAT FILE: types FILE's Windows path into the file dialog.
choose_in_dialog() {
  wait_within 60 "the $1 dialog did not open" "" dialog_id
  dialog=$(dialog_id)
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 "$(winepath -w "$2")"
  xdotool key Return
  wait_within 60 "the $1 dialog did not close" "" sh -c "! xdotool search --onlyvisible --class '^zorvik\.exe\$' | grep -qx $dialog"
}

# "Снимок..." at 200,160, 89 x 25; the capture's last command is the deletion.
click 244 172
wait_within 120 "the phone did not delete its screen copy" "" \
  grep -q '^AT+FSFE=-1,"screenshot.raw"' "$tmp/dialogue-window.log"
expect_shown "the capture" "$tmp/linux.png"
cmp "$tmp/dialogue-window.log" "$tmp/dialogue-linux.log" || {
  diff "$tmp/dialogue-window.log" "$tmp/dialogue-linux.log" >&2 || true
  fail "the window's dialogue differs from the Linux one"
}
stop_phone

# "Открыть ..." at 200,8.
click 244 20
choose_in_dialog open "$tmp/shifted.raw"
expect_shown "opening a raw file" "$tmp/shifted.png"

# "Сохранить ..." at 200,40.
click 244 52
choose_in_dialog save "$tmp/saved.bmp"
wait_within 30 "the bitmap was not written" "" test -s "$tmp/saved.bmp"
"$compare" "$tmp/saved.bmp" "$tmp/shifted.png" || fail "the saved bitmap is not the picture"

# Esc closes the window, and the settings are written as it goes.
xdotool windowfocus --sync "$main"
xdotool key Escape
wait_within 60 "the window did not close on Esc" "" sh -c "! kill -0 $window_pid"
wait "$window_pid" || fail "zorvik.exe ended with status $?"
printf '[General]\r\nComPort=%s\r\nBaudRate=57600\r\nPIMS_mode=0\r\n' $com >"$tmp/expected.ini"
cmp "$programs/zorvik.ini" "$tmp/expected.ini" || {
  od -c "$programs/zorvik.ini" >&2 || true
  fail "zorvik.ini is not the settings in ANSI text with CR LF"
}

# Names in any script, the console's text, the settings' place, the scaled window.
. "$root/scripts/wine-unicode-test.sh"

say "passed: the core tests under Wine; from the zip, a capture through $com pixel-exact" \
  "to Linux, and the window: 302x252, capture, open, save and its settings on Esc"

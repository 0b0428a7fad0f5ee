#!/bin/sh
# The Windows build, proved under Wine. Cross-builds the core tests and the
# two programs with MinGW-w64 and packs the zip and the installer
# (scripts/windows-build.sh), runs the tests in a throw-away Wine prefix,
# then unpacks the zip into a fresh folder and runs what a Windows user gets,
# against the virtual phone through a Wine COM port:
#   - both programs carry their icon, version information and manifest;
#   - zorvik-cli.exe captures, and its picture, raw file and dialogue are the
#     Linux ones;
#   - zorvik.exe, in a real window on Xvfb: its client area is the layout's; a
#     click on "Снимок..." shows the Linux capture pixel for pixel; a raw file
#     chosen in the open dialog is shown; the save dialog writes a bitmap that
#     reads back as the picture; Esc closes the window, which writes zorvik.ini
#     through the profile API, in the ANSI code page with CR LF;
#   - the installer, run silently, installs for the user with a Start-menu
#     entry and an entry in "Apps & features"; the installed window captures;
#     the uninstaller that entry names removes every program file and keeps
#     the settings.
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

check=wine-test
. "$root/scripts/check-helpers.sh"
linux_build=$(absolute "${1:-${BUILD:-build}}")
win_build=$(absolute "${2:-build-win64}")
jobs=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
com=COM5

# A failure of the window also keeps what the screen showed.
fail() {
  say "FAILED: $*" >&2
  if [ -e "${tmp:-}/screen.xwd" ]; then
    cp "$tmp/screen.xwd" "$win_build/wine-window-screen.xwd" 2>/dev/null &&
      say "the screen at the failure: $win_build/wine-window-screen.xwd" >&2
  fi
  exit 1
}

have_packages wine || skip "no Debian package$lacking (scripts/install-deps.sh wine)"
# The end-to-end runs need the host's programs.
for program in zorvik-vphone zorvik-cli zorvik-image-compare; do
  [ -x "$linux_build/$program" ] || fail "no $linux_build/$program: build the host tree first"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-wine.XXXXXX")
phone_pid=""
stop_phone() {
  if [ -n "$phone_pid" ]; then
    kill "$phone_pid" 2>/dev/null || true
    ended "$phone_pid" || true
    phone_pid=""
  fi
}
# What runs in the prefix first, then the server: a Windows program that
# outlived the server would start another one, which nothing would end.
cleanup() {
  stop_phone
  stop_background
  WINEPREFIX=$tmp/prefix wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$tmp/prefix wineserver -w >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

JOBS=$jobs scripts/windows-build.sh "$win_build" >"$tmp/packages" || fail "the Windows build"
zip_file=$(tail -n 2 "$tmp/packages" | head -n 1)
setup_file=$(tail -n 1 "$tmp/packages")
version=$(basename "$zip_file" -win64.zip)
version=${version#zorvik-}

# A Wine of our own: no display, no question asked, nothing of the user's
# (no menu entries of the user's desktop for what is installed in it).
# Its ports COM1 to COM16 are all ours, COM5 leading to the virtual phone's
# link and the others to nothing, so that no serial device of the machine is
# opened: Wine numbers those from COM17 on.
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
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
# restart_wine [RUNNER...]: the server and its services run by RUNNER.
restart_wine() {
  wineserver -k
  wineserver -w
  "$@" wineserver -p >/dev/null 2>&1
  quietly "$tmp/wineboot.log" timeout 300 "$@" wineboot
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

# What Explorer shows of a program: a resource section with the icon, the
# version information (the strings of VS_VERSION_INFO are UTF-16) and the
# manifest.
say "the programs' icon, version information and manifest"
for program in zorvik zorvik-cli; do
  exe=$programs/$program.exe
  $triple-objdump -h "$exe" | grep -q ' \.rsrc ' || fail "$program.exe has no resource section"
  wrestool -l "$exe" >"$tmp/resources" || fail "wrestool cannot read $program.exe"
  grep -q -e '--type=14 ' "$tmp/resources" || fail "$program.exe has no icon"
  grep -q -e '--type=24 --name=1 ' "$tmp/resources" || fail "$program.exe has no manifest"
  wrestool -x --raw --type=16 "$exe" | strings -el >"$tmp/version.txt"
  for pair in "ProductVersion $version" "FileVersion $version" "OriginalFilename $program.exe" \
    "ProductName Zorvik"; do
    grep -A1 -x "${pair%% *}" "$tmp/version.txt" | tail -n 1 | grep -qx "${pair#* }" || {
      cat "$tmp/version.txt" >&2
      fail "$program.exe's version information has no ${pair%% *} ${pair#* }"
    }
  done
  wrestool -x --raw --type=24 "$exe" >"$tmp/manifest.xml"
  grep -q 'level="asInvoker"' "$tmp/manifest.xml" || fail "$program.exe's manifest asks for more rights"
done

# One virtual phone per capture, so that each starts from the same card.
# start_phone NAME [VPHONE-OPTION...]
start_phone() {
  name=$1
  shift
  rm -f "$tmp/phone"
  in_background "$tmp/vphone-$name.log" "$linux_build/zorvik-vphone" --link "$tmp/phone" \
    --log "$tmp/dialogue-$name.log" "$@"
  phone_pid=$started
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

# Ctrl-C (Wine turns SIGINT into the console's event) during a probe, which
# has no handler of its own, and during a capture, which stops: each gives
# the port back in the settings it had before, its speed among them.
for run in "probe:ports --probe $com" "capture:capture --port $com $options -o ctrl-c.png"; do
  name=ctrl-c-${run%%:*}
  say "Ctrl-C during zorvik-cli.exe ${run#*:}"
  start_phone "$name" --silent
  speed=$(stty -F "$tmp/phone" speed)
  # shellcheck disable=SC2086
  in_background "$tmp/$name.out" env -C "$tmp" timeout 60 wine "$programs/zorvik-cli.exe" \
    ${run#*:}
  cli_pid=$started
  wait_within 60 "zorvik-cli.exe sent nothing to the phone" "" test -s "$tmp/dialogue-$name.log"
  kill -INT "$cli_pid"
  status=0
  ended "$cli_pid" || status=$?
  # A console's Ctrl-C ends a program with STATUS_CONTROL_C_EXIT, of which
  # Wine hands on the low byte.
  [ $status -eq $((0xC000013A & 0xFF)) ] || {
    cat "$tmp/$name.out" >&2
    fail "zorvik-cli.exe ${run#*:} ended with $status after Ctrl-C, not as a console ends it"
  }
  now=$(stty -F "$tmp/phone" speed)
  [ "$now" = "$speed" ] || {
    cat "$tmp/$name.out" >&2
    fail "after Ctrl-C during ${run%%:*} the port is left at $now bit/s, not its own $speed"
  }
  stop_phone
done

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

# use_screen NAME SIZE: a screen of our own, WIDTHxHEIGHT, that DISPLAY then
# names; Xvfb keeps its pixels in $tmp/NAME.xwd, an X window dump.
use_screen() {
  mkdir "$tmp/$1"
  exec 3>"$tmp/$1-display"
  in_background "$tmp/xvfb-$1.log" Xvfb -displayfd 3 -screen 0 "$2x24" -fbdir "$tmp/$1" \
    -nolisten tcp
  exec 3>&-
  wait_within 30 "Xvfb did not start" "" test -s "$tmp/$1-display"
  DISPLAY=:$(head -n 1 "$tmp/$1-display")
  export DISPLAY
  ln -s "$tmp/$1/Xvfb_screen0" "$tmp/$1.xwd"
}
use_screen screen 800x600
# Wine's processes took no display so far: start them again on this one.
restart_wine

# Where the controls are, from the window's own layout.
capture_button=$(control_centre bnGetScreenShot)
open_button=$(control_centre bnOpen)
save_button=$(control_centre bnSave)
client=$(client_area)
picture_place=$(control_place Img)

# The settings file beside the program, as a user who chose the phone's port
# left it. Under Wine every port of the prefix opens, so the list holds COM1
# to COM16 and the stored port picks ours. The speed and the mode come back
# as the lists show them: 57600 as it was, the mode 2 (off) as 0.
stored_settings() { printf '[General]\r\nComPort=%s\r\nBaudRate=57600\r\nPIMS_mode=2\r\n' $com; }
printf '[General]\r\nComPort=%s\r\nBaudRate=57600\r\nPIMS_mode=0\r\n' $com >"$tmp/expected.ini"

window_id() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
# open_window EXE: starts the window EXE and waits for it; its X window (the
# Windows window's client area) is then $main at $left,$top.
open_window() {
  in_background "$tmp/zorvik.out" sh -c 'cd "$1" && exec timeout 300 wine "$2" </dev/null' sh \
    "$tmp" "$1"
  window_pid=$started
  wait_within 120 "the window \"Zorvik\" of $1 did not open" "" window_id Zorvik
  main=$(window_id Zorvik)
  eval "$(xdotool getwindowgeometry --shell "$main")"
  say "the window's client area is ${WIDTH}x$HEIGHT at $X,$Y"
  [ "${WIDTH}x$HEIGHT" = "$client" ] || fail "the client area is ${WIDTH}x$HEIGHT, not $client"
  left=$X top=$Y
  # shellcheck disable=SC2086
  set -- $picture_place
  picture="$tmp/screen.xwd@$((left + $1)),$((top + $2)),$3x$4"
}
# The file dialogs have no title of their own (Windows shows "Open" or "Save
# As" in the system's language, Wine nothing): they are the program's other
# window.
dialog_id() {
  xdotool search --onlyvisible --class '^zorvik\.exe$' | grep -vx "$main" | head -n 1 | grep .
}
# click "X Y": a click at that point of the client area.
click() {
  # shellcheck disable=SC2086
  set -- $1
  xdotool mousemove "$((left + $1))" "$((top + $2))" click 1
}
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
# capture_in_window NAME: a click on "Снимок..." against a fresh phone shows
# the Linux capture, and the phone heard what it heard from Linux; the
# capture's last command is the deletion.
capture_in_window() {
  start_phone "$1"
  click "$capture_button"
  wait_within 120 "the phone did not delete its screen copy" "" \
    grep -q '^AT+FSFE=-1,"screenshot.raw"' "$tmp/dialogue-$1.log"
  expect_shown "the capture of $1" "$tmp/linux.png"
  cmp "$tmp/dialogue-$1.log" "$tmp/dialogue-linux.log" || {
    diff "$tmp/dialogue-$1.log" "$tmp/dialogue-linux.log" >&2 || true
    fail "the dialogue of $1 differs from the Linux one"
  }
  stop_phone
}
# close_window: Esc closes the window, and the settings are written as it goes.
close_window() {
  xdotool windowfocus --sync "$main"
  xdotool key Escape
  wait_within 60 "the window did not close on Esc" "" gone "$window_pid"
  ended "$window_pid" || fail "zorvik.exe ended with status $?"
}
# choose_in_dialog WHAT FILE: types FILE's Windows path into the file dialog.
# xdotool types a letter outside the keyboard's layout (Cyrillic) through a
# key it maps for that letter alone, and now and then the program reads the
# key after it was mapped anew: a letter is lost, and the dialog says that
# the path does not exist. Then the box is closed and the path typed again
# over the old one, slower.
choose_in_dialog() {
  wait_within 60 "the $1 dialog did not open" "" dialog_id
  dialog=$(dialog_id)
  for delay in 20 100 250; do
    xdotool windowfocus --sync "$dialog"
    xdotool key End shift+Home
    xdotool type --delay "$delay" "$(winepath -w "$2")"
    xdotool key Return
    wait_within 60 "the $1 dialog did not close" "" dialog_settled
    dialog_closed && return
    box=$(dialog_box)
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_within 60 "the box of the $1 dialog did not close" "" sh -c "! xdotool search --onlyvisible --class '^zorvik\.exe\$' | grep -qx $box"
  done
  fail "the $1 dialog did not take $2"
}
dialog_closed() { ! xdotool search --onlyvisible --class '^zorvik\.exe$' | grep -qx "$dialog"; }
# A box of the dialog's own: a third window of the program's.
dialog_box() {
  xdotool search --onlyvisible --class '^zorvik\.exe$' | grep -vx -e "$main" -e "$dialog" | head -n 1 |
    grep .
}
dialog_settled() { dialog_closed || dialog_box; }

stored_settings >"$programs/zorvik.ini"
open_window "$programs/zorvik.exe"
capture_in_window window

click "$open_button"
choose_in_dialog open "$tmp/shifted.raw"
expect_shown "opening a raw file" "$tmp/shifted.png"

click "$save_button"
choose_in_dialog save "$tmp/saved.bmp"
wait_within 30 "the bitmap was not written" "" test -s "$tmp/saved.bmp"
"$compare" "$tmp/saved.bmp" "$tmp/shifted.png" || fail "the saved bitmap is not the picture"

close_window
cmp "$programs/zorvik.ini" "$tmp/expected.ini" || {
  od -c "$programs/zorvik.ini" >&2 || true
  fail "zorvik.ini is not the settings in ANSI text with CR LF"
}

# ---- The installer ----------------------------------------------------------
say "installing $(basename "$setup_file") silently"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorvik'
# uninstall_entry NAME: the value NAME of the entry in "Apps & features".
uninstall_entry() {
  wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p" | grep .
}
quietly "$tmp/setup.log" timeout 300 wine "$setup_file" /S
uninstall_entry InstallLocation >"$tmp/location" || fail "the installer made no entry in Apps & features"
installed=$(winepath -u "$(cat "$tmp/location")")
installed=${installed%/}
case $(cat "$tmp/location") in
  *'\AppData\Local\Programs\Zorvik') ;;
  *) fail "installed into $(cat "$tmp/location"), not the user's Programs\\Zorvik" ;;
esac
for pair in "DisplayName Zorvik" "DisplayVersion $version" "NoModify 0x1" "NoRepair 0x1"; do
  [ "$(uninstall_entry "${pair%% *}")" = "${pair#* }" ] ||
    fail "Apps & features: ${pair%% *} is not ${pair#* }"
done
for name in Publisher DisplayIcon EstimatedSize UninstallString; do
  uninstall_entry "$name" >/dev/null || fail "Apps & features has no $name"
done
for file in zorvik.exe zorvik-cli.exe README.txt; do
  cmp "$installed/$file" "$programs/$file" || fail "the installed $file is not the zip's"
done
shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/Zorvik.lnk')
[ -n "$shortcut" ] || fail "the Start menu has no Zorvik"

say "capturing with the installed zorvik.exe"
stored_settings >"$installed/zorvik.ini"
open_window "$installed/zorvik.exe"
capture_in_window installed
close_window
cmp "$installed/zorvik.ini" "$tmp/expected.ini" || fail "the installed window wrote no settings beside it"

say "uninstalling silently"
quiet=$(uninstall_entry QuietUninstallString) || fail "Apps & features has no QuietUninstallString"
uninstaller=${quiet%\" /S}
[ "$uninstaller" != "$quiet" ] || fail "the quiet uninstall is not \"UNINSTALLER\" /S: $quiet"
quietly "$tmp/uninstall.log" timeout 300 wine "$(winepath -u "${uninstaller#\"}")" /S
# The uninstaller runs on from a copy of itself and drops the entry last.
wait_within 60 "the uninstaller left its entry in Apps & features" "" sh -c \
  "! wine reg query '$uninstall_key' >/dev/null 2>&1"
remains=$(cd "$installed" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$remains" = "./zorvik.ini " ] || fail "the uninstall left $remains in the program's folder"
cmp "$installed/zorvik.ini" "$tmp/expected.ini" || fail "the uninstall changed the settings"
[ ! -e "$shortcut" ] || fail "the uninstall left the Start menu's Zorvik"

# Names in any script, the console's text, the settings' place, the scaled window.
. "$root/scripts/wine-unicode-test.sh"

say "passed: the core tests under Wine; the programs' resources; from the zip, a capture" \
  "through $com pixel-exact to Linux, and the window: its size, capture, open, save and its" \
  "settings on Esc; the installer: its entry, a capture with the installed window, and the" \
  "uninstall, which keeps the settings; paths in any script, the console, the settings' place" \
  "and the scaled window"

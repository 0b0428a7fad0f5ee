#!/bin/sh
# Makes docs/window.png: the real window under Xvfb right after a capture
# from the virtual phone, and checks that its picture area is pixel-exact to
# what the command line captures from the same phone.
# Usage: scripts/window-screenshot.sh [BUILD_DIR]
# Needs the Debian packages of `scripts/install-deps.sh screenshot`.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out="$root/docs/window.png"
check=window-screenshot
. "$root/scripts/check-helpers.sh"
have_packages screenshot || fail "no Debian package$lacking (scripts/install-deps.sh screenshot)"

# The window runs from a folder of its own, so that its zorvik.ini is ours
# and the build's is left alone.
work=$(mktemp -d)
cp "$build/zorvik" "$work/zorvik"
cleanup() {
  stop_background
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

display=":$(( $$ % 400 + 100 ))"
in_background "$work/xvfb.log" Xvfb "$display" -screen 0 800x600x24 -nolisten tcp
export DISPLAY="$display"
wait_within 10 "Xvfb did not start" "" xdotool getdisplaygeometry

in_background "$work/vphone.log" "$build/zorvik-vphone" --link "$work/phone"
wait_within 10 "the virtual phone did not start" "" test -e "$work/phone"
"$build/zorvik-setting" "$work/zorvik.ini" General ComPort "$work/phone"

in_background "$work/zorvik.log" env QT_QPA_PLATFORM=xcb "$work/zorvik"
app=$started
wait_within 10 "the window did not open" "" xdotool search --onlyvisible --name '^Zorvik$'
window=$(xdotool search --onlyvisible --name '^Zorvik$' | head -n 1)
sleep 0.5

# The picture area and the capture button, where the window's layout puts them.
# shellcheck disable=SC2086
picture=$(control_place Img | { read -r l t w h; echo "${w}x$h+$l+$t"; })
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $(control_centre bnGetScreenShot) click 1

# The picture area fills in from the top as the file comes; from the unpaced
# phone the capture is over well within the half second waited after that.
picture_shown() {
  import -window "$window" "$work/now.png" &&
    mean=$(identify -format '%[fx:mean]' "$work/now.png[$picture]") &&
    [ "$mean" != 1 ]
}
wait_within 60 "the capture did not end" "" picture_shown
sleep 0.5
import -window "$window" "$work/window.png"
# Esc closes the window, which writes its settings; the key's release then finds no
# window, which xdotool reports.
xdotool key --window "$window" Escape 2>/dev/null || true
wait_within 10 "the window did not close on Esc" "" gone "$app"
grep -q '^BaudRate=115200' "$work/zorvik.ini" ||
  fail "the window did not write its settings on closing"

quietly "$work/cli.log" "$build/zorvik-cli" capture --port "$work/phone" -o "$work/card.png"
differing=$(compare -metric AE "$work/card.png" "$work/window.png[$picture]" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the picture area differs from the frame in $differing pixels"
mkdir -p "$(dirname "$out")"
cp "$work/window.png" "$out"
echo "wrote $out"

#!/bin/sh
# Makes docs/window.png: the real window under Xvfb right after a capture
# from the virtual phone, and checks that its picture area is pixel-exact to
# what the command line captures from the same phone.
# Usage: scripts/window-screenshot.sh [BUILD_DIR]
# Needs the Debian packages xvfb, xdotool and imagemagick.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out="$root/docs/window.png"
for tool in Xvfb xdotool import identify compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window-screenshot.sh: $tool is missing (apt-get install xvfb xdotool imagemagick)" >&2
    exit 1
  fi
done

# The window runs from a folder of its own, so that its zorvik.ini is ours
# and the build's is left alone.
work=$(mktemp -d)
cp "$build/zorvik" "$work/zorvik"
pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

wait_for() {  # wait_for WHAT TENTHS COMMAND...: until COMMAND succeeds
  what=$1 tenths=$2
  shift 2
  n=0
  until "$@" >/dev/null 2>&1; do
    n=$((n + 1))
    if [ "$n" -gt "$tenths" ]; then
      echo "window-screenshot.sh: $what did not happen" >&2
      exit 1
    fi
    sleep 0.1
  done
}

display=":$(( $$ % 400 + 100 ))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids="$pids $!"
export DISPLAY="$display"
wait_for "Xvfb starting" 100 xdotool getdisplaygeometry

"$build/zorvik-vphone" --link "$work/phone" >"$work/vphone.log" 2>&1 &
pids="$pids $!"
wait_for "the virtual phone starting" 100 test -e "$work/phone"
"$build/zorvik-setting" "$work/zorvik.ini" General ComPort "$work/phone"

QT_QPA_PLATFORM=xcb "$work/zorvik" >"$work/zorvik.log" 2>&1 &
app=$!
pids="$pids $app"
wait_for "the window opening" 100 xdotool search --onlyvisible --name '^Zorvik$'
window=$(xdotool search --onlyvisible --name '^Zorvik$' | head -n 1)
sleep 0.5

# "Снимок..." stands at 200,160 and is 89 x 25.
xdotool mousemove --window "$window" 244 172 click 1

# The picture area turns from white to the frame when the capture has ended
# ("Готово."), in the same repaint as the status line.
picture_shown() {
  import -window "$window" "$work/now.png" &&
    mean=$(identify -format '%[fx:mean]' "$work/now.png[176x220+8+8]") &&
    [ "$mean" != 1 ]
}
wait_for "the capture" 600 picture_shown
sleep 0.5
import -window "$window" "$work/window.png"
# Esc closes the window, which writes its settings; the key's release then finds no
# window, which xdotool reports.
xdotool key --window "$window" Escape 2>/dev/null || true
wait_for "the window closing on Esc" 100 sh -c "! kill -0 $app"
if ! grep -q '^BaudRate=115200' "$work/zorvik.ini"; then
  echo "window-screenshot.sh: the window did not write its settings on closing" >&2
  exit 1
fi

if ! "$build/zorvik-cli" capture --port "$work/phone" -o "$work/card.png" >"$work/cli.log" 2>&1; then
  cat "$work/cli.log" >&2
  exit 1
fi
differing=$(compare -metric AE "$work/card.png" "$work/window.png[176x220+8+8]" null: 2>&1 || true)
if [ "$differing" != 0 ]; then
  echo "window-screenshot.sh: the picture area differs from the frame in $differing pixels" >&2
  exit 1
fi
mkdir -p "$(dirname "$out")"
cp "$work/window.png" "$out"
echo "wrote $out"

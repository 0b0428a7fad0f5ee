#!/bin/sh
# make gui: the window on the virtual phone. Starts zorvik-vphone behind a
# stable link, points the window's settings (ComPort in zorvik.ini beside it)
# at that link, opens the window and stops the phone when the window closes.
# Usage: scripts/gui.sh BUILD_DIR
set -eu

build=$(cd "${1:-build}" && pwd)
for program in zorvik zorvik-vphone zorvik-setting; do
  if [ ! -x "$build/$program" ]; then
    echo "gui.sh: $build/$program is missing (scripts/install-deps.sh gui, then make build)" >&2
    exit 1
  fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "gui.sh: no display to open the window on (try: xvfb-run make gui)" >&2
  exit 1
fi

link="$build/vphone-tty"
rm -f "$link"
"$build/zorvik-vphone" --link "$link" >"$build/vphone.log" 2>&1 &
phone=$!
trap 'kill "$phone" 2>/dev/null || true; wait "$phone" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM

tries=0
while [ ! -e "$link" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$phone" 2>/dev/null; then
    echo "gui.sh: the virtual phone did not start; see $build/vphone.log" >&2
    exit 1
  fi
  sleep 0.1
done

"$build/zorvik-setting" "$build/zorvik.ini" General ComPort "$link"
echo "Virtual phone on $link; click \"Снимок...\" in the window."
"$build/zorvik"

#!/bin/sh
# Captures the virtual phone's screen with the command line, as a user would
# with a real phone, and prints where the pictures are.
set -eu
build=${1:-build}
out="$build/demo"
mkdir -p "$out"
# A link a killed run left behind may lead to someone else's terminal now.
rm -f "$out/screenshot.png" "$out/screenshot.bmp" "$out/screenshot.raw" "$out/phone-tty"

"$build/zorvik-vphone" --link "$out/phone-tty" > "$out/vphone.out" 2>&1 &
phone=$!
trap 'kill $phone 2>/dev/null || true; wait $phone 2>/dev/null || true' EXIT INT TERM

i=0
while [ ! -e "$out/phone-tty" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ]; then echo "the virtual phone did not start:" >&2; cat "$out/vphone.out" >&2; exit 1; fi
  sleep 0.05
done

"$build/zorvik-cli" capture --port "$out/phone-tty" --dir / \
  -o "$out/screenshot.png" --raw "$out/screenshot.raw"
"$build/zorvik-cli" convert "$out/screenshot.raw" -o "$out/screenshot.bmp"

echo
echo "The virtual phone's screen:"
echo "  $(cd "$out" && pwd)/screenshot.png"
echo "  $(cd "$out" && pwd)/screenshot.bmp"

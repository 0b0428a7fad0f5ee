#!/bin/sh
# The Windows build, proved under Wine. Cross-builds the core, zorvik-cli.exe
# and the core tests with MinGW-w64, runs those tests in a throw-away Wine
# prefix, then captures the virtual phone through a Wine COM port and checks
# that the Windows picture is the Linux one, pixel for pixel, and that the
# phone was told the same thing both times.
#
# Usage: scripts/wine-test.sh [LINUX_BUILD [WINDOWS_BUILD]]
#   LINUX_BUILD    the host build with zorvik-vphone, zorvik-cli and
#                  zorvik-png-compare (default: build, or $BUILD)
#   WINDOWS_BUILD  where the cross build goes (default: build-win64)
# Skips with a message, and exit status 0, when the cross compiler or Wine is
# missing; any failure gives a non-zero status.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

absolute() { case $1 in /*) echo "$1" ;; *) echo "$root/$1" ;; esac; }
linux_build=$(absolute "${1:-${BUILD:-build}}")
win_build=$(absolute "${2:-build-win64}")
jobs=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
# The test areas that build for Windows: the virtual phone and the window are
# not part of the cross build, and the areas guard their POSIX-only tests.
areas="crc;link;phone;frame;settings;sys;text;cli;win32"
com=com5

# CI (ZORVIK_CI set) must not pass with the Windows half quietly left out.
check=wine-test
. "$root/scripts/check-helpers.sh"

command -v $triple-g++-posix >/dev/null 2>&1 ||
  skip "no $triple-g++-posix (Debian package g++-mingw-w64-x86-64-posix)"
command -v wine >/dev/null 2>&1 || skip "no wine (Debian packages wine and wine64)"
[ -f /usr/src/googletest/CMakeLists.txt ] ||
  skip "no GoogleTest sources in /usr/src/googletest (Debian package googletest)"
[ -f /usr/$triple/lib/libz.a ] || skip "no zlib for MinGW-w64 (Debian package libz-mingw-w64-dev)"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-wine.XXXXXX")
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
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$win_build"

# GoogleTest for Windows, from Debian's sources, built once per build tree.
gtest=$win_build/googletest
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  say "building GoogleTest for Windows"
  quietly "$tmp/gtest.log" cmake -S /usr/src/googletest -B "$win_build/googletest-build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest"
  quietly "$tmp/gtest.log" cmake --build "$win_build/googletest-build" -j "$jobs"
  quietly "$tmp/gtest.log" cmake --install "$win_build/googletest-build"
fi

say "cross-building in $win_build"
quietly "$tmp/configure.log" cmake -S "$root" -B "$win_build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVIK_WERROR=ON \
  -DGTest_DIR="$gtest/lib/cmake/GTest" -DZORVIK_TEST_AREAS="$areas" \
  -DZORVIK_TEST_EMULATOR=wine
cmake --build "$win_build" -j "$jobs" || fail "the cross build"

# A Wine of our own: no display, no question asked, nothing of the user's.
export WINEPREFIX="$tmp/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
say "setting up a Wine prefix"
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1  # one server for everything below, stopped by the cleanup
quietly "$tmp/wineboot.log" timeout 300 wineboot -i

say "running the core tests under Wine"
ctest --test-dir "$win_build" --output-on-failure -j "$jobs" || fail "the tests under Wine"

# The end-to-end capture needs the host's programs.
for program in zorvik-vphone zorvik-cli zorvik-png-compare; do
  [ -x "$linux_build/$program" ] || fail "no $linux_build/$program: build the host tree first"
done

# One virtual phone per capture, so that each starts from the same card.
start_phone() {
  rm -f "$tmp/phone"
  "$linux_build/zorvik-vphone" --link "$tmp/phone" --log "$tmp/dialogue-$1.log" \
    >"$tmp/vphone-$1.log" 2>&1 &
  phone_pid=$!
  tries=0
  while [ ! -e "$tmp/phone" ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || {
      cat "$tmp/vphone-$1.log" >&2
      fail "the virtual phone did not come up"
    }
    sleep 0.05
  done
}

options="--baud 115200 --no-pims --dir /"

say "capturing through Wine's $com"
start_phone windows
ln -sf "$(readlink -f "$tmp/phone")" "$WINEPREFIX/dosdevices/$com"
# shellcheck disable=SC2086
(cd "$tmp" && timeout 300 wine "$win_build/zorvik-cli.exe" capture --port COM5 $options \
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

# The phone heard the same lines, prompts included, from both programs.
cmp "$tmp/dialogue-windows.log" "$tmp/dialogue-linux.log" || {
  diff "$tmp/dialogue-windows.log" "$tmp/dialogue-linux.log" >&2 || true
  fail "the Windows dialogue differs from the Linux one"
}
cmp "$tmp/windows.raw" "$tmp/linux.raw" || fail "the phone's file came differently"
"$linux_build/zorvik-png-compare" "$tmp/windows.png" "$tmp/linux.png" ||
  fail "the Windows picture differs from the Linux one"
# The same raw file opened by the Windows program gives the same picture again.
(cd "$tmp" && timeout 300 wine "$win_build/zorvik-cli.exe" convert linux.raw -o converted.png \
  </dev/null >"$tmp/convert.out" 2>&1) || {
  cat "$tmp/convert.out" >&2
  fail "zorvik-cli.exe convert"
}
"$linux_build/zorvik-png-compare" "$tmp/converted.png" "$tmp/linux.png" ||
  fail "the converted picture differs from the Linux one"

say "passed: the core tests under Wine, and a capture through $com pixel-exact to Linux"

#!/bin/sh
# The Windows programs, cross-built on Linux with MinGW-w64 and the Qt of
# scripts/qt-mingw.sh, packed as the one zip that a Windows user unpacks and
# runs: dist/zorvik-<version>-win64.zip with zorvik.exe, zorvik-cli.exe and a
# README.txt. Both programs are linked static, so no DLL sits beside them.
#
# Usage: scripts/windows-build.sh [--programs] [WINDOWS_BUILD]
#   --programs     build only the two programs, not the tests
#   WINDOWS_BUILD  the cross build folder (default: build-win64)
# Prints the zip's path on its last line. Anything missing fails with a
# message naming it.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

targets=""
if [ "${1:-}" = --programs ]; then
  targets="--target zorvik zorvik-cli"
  shift
fi
absolute() { case $1 in /*) echo "$1" ;; *) echo "$root/$1" ;; esac; }
win_build=$(absolute "${1:-build-win64}")
jobs=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
# The test areas that build for Windows: the virtual phone and the window's
# tests are not part of the cross build, and the areas guard their POSIX-only
# tests.
areas="crc;link;phone;frame;settings;sys;text;cli;win32"

check=windows-build
. "$root/scripts/check-helpers.sh"
# Standard output is kept for what a caller asks for (the zip's path).
say() { echo "$check: $*" >&2; }

command -v $triple-g++-posix >/dev/null 2>&1 ||
  fail "no $triple-g++-posix (Debian package g++-mingw-w64-x86-64-posix)"
[ -f /usr/$triple/lib/libz.a ] || fail "no zlib for MinGW-w64 (Debian package libz-mingw-w64-dev)"
[ -f /usr/src/googletest/CMakeLists.txt ] ||
  fail "no GoogleTest sources in /usr/src/googletest (Debian package googletest)"
command -v zip >/dev/null 2>&1 || fail "no zip (Debian package zip)"

qt=$(scripts/qt-mingw.sh | tail -n 1) || fail "the Qt for Windows (scripts/qt-mingw.sh)"

mkdir -p "$win_build"
log_dir=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-windows.XXXXXX")
trap 'rm -rf "$log_dir"' EXIT

# GoogleTest for Windows, from Debian's sources, built once per build tree.
gtest=$win_build/googletest
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  say "building GoogleTest for Windows"
  quietly "$log_dir/gtest.log" cmake -S /usr/src/googletest -B "$win_build/googletest-build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest"
  quietly "$log_dir/gtest.log" cmake --build "$win_build/googletest-build" -j "$jobs"
  quietly "$log_dir/gtest.log" cmake --install "$win_build/googletest-build"
fi

# Qt's toolchain file finds the Qt prefix and hands on to ours. A tree that
# was configured with another toolchain (or another Qt) starts afresh, since
# CMake reads the toolchain only once.
qt_toolchain=$qt/lib/cmake/Qt6/qt.toolchain.cmake
if ! grep -qx "CMAKE_TOOLCHAIN_FILE:FILEPATH=$qt_toolchain" "$win_build/CMakeCache.txt" 2>/dev/null; then
  rm -rf "$win_build/CMakeCache.txt" "$win_build/CMakeFiles"
fi
say "cross-building in $win_build"
quietly "$log_dir/configure.log" cmake -S "$root" -B "$win_build" \
  -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVIK_WERROR=ON \
  -DGTest_DIR="$gtest/lib/cmake/GTest" -DZORVIK_TEST_AREAS="$areas"
# shellcheck disable=SC2086
cmake --build "$win_build" -j "$jobs" $targets >&2 || fail "the cross build"
for program in zorvik.exe zorvik-cli.exe; do
  [ -f "$win_build/$program" ] || fail "the cross build made no $program"
done

# The zip: the programs stripped of their debugging information, and the
# README with Windows line ends and a byte order mark, so that Notepad shows
# its Cyrillic.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win_build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $win_build/CMakeCache.txt"
name=zorvik-$version-win64
stage=$win_build/package/$name
rm -rf "$win_build/package"
mkdir -p "$stage" "$root/dist"
for program in zorvik.exe zorvik-cli.exe; do
  $triple-strip -o "$stage/$program" "$win_build/$program" || fail "stripping $program"
done
{
  printf '\357\273\277'
  sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$root/packaging/windows/README.txt"
} >"$stage/README.txt"
zip_file=$root/dist/$name.zip
rm -f "$zip_file"
(cd "$win_build/package" && zip -q -X -r "$zip_file" "$name") || fail "packing $zip_file"
say "packed $zip_file ($(du -k "$zip_file" | cut -f1) KiB)"
echo "$zip_file"

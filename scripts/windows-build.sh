#!/bin/sh
# The Windows programs, cross-built on Linux with MinGW-w64 and the Qt of
# scripts/qt-mingw.sh, and packed by CPack as what a Windows user gets:
# dist/zorvik-<version>-win64.zip, one folder with zorvik.exe, zorvik-cli.exe
# and a README.txt that runs where it is unpacked, and
# dist/zorvik-<version>-setup.exe, the installer of the same files. Both
# programs are linked static, so no DLL sits beside them.
#
# Usage: scripts/windows-build.sh [--programs] [WINDOWS_BUILD]
#   --programs     build only the programs and their packages, not the tests
#                  (nor GoogleTest, which only the tests use)
#   WINDOWS_BUILD  the cross build folder (default: build-win64)
# Prints the zip's path and then the installer's on its last two lines.
# Anything missing fails with a message naming it.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

check=windows-build
. "$root/scripts/check-helpers.sh"
# Standard output is kept for what a caller asks for (the packages' paths).
say() { echo "$check: $*" >&2; }

tests=ON
if [ "${1:-}" = --programs ]; then
  tests=OFF
  shift
fi
win_build=$(absolute "${1:-build-win64}")
jobs=${JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
# The test areas that build for Windows: the virtual phone and the window's
# tests are not part of the cross build, and the areas guard their POSIX-only
# tests.
areas="crc;link;phone;frame;settings;sys;text;cli;win32"

have_packages windows || fail "no Debian package$lacking (scripts/install-deps.sh windows installs them)"
qt=$(scripts/qt-mingw.sh | tail -n 1) || fail "the Qt for Windows (scripts/qt-mingw.sh)"

mkdir -p "$win_build"
log_dir=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-windows.XXXXXX")
trap 'rm -rf "$log_dir"' EXIT

# GoogleTest for Windows, from Debian's sources, built once per build tree.
gtest=$win_build/googletest
if [ $tests = ON ] && [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  [ -f /usr/src/googletest/CMakeLists.txt ] ||
    fail "no GoogleTest sources in /usr/src/googletest (scripts/install-deps.sh wine installs them)"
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
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVIK_WERROR=ON -DZORVIK_BUILD_TESTS=$tests \
  -DGTest_DIR="$gtest/lib/cmake/GTest" -DZORVIK_TEST_AREAS="$areas"
cmake --build "$win_build" -j "$jobs" >&2 || fail "the cross build"

# The zip and the installer, from the build's install rules (packaging/windows).
# Stripping stamps a program with the time, unless SOURCE_DATE_EPOCH gives
# one: the time of the tree's last commit makes the zip's programs and the
# installer's the same bytes.
rm -rf "$win_build/package"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH
quietly "$log_dir/cpack.log" cpack --config "$win_build/CPackConfig.cmake" -B "$win_build/package"
mkdir -p "$root/dist"
rm -f "$root"/dist/zorvik-*-win64.zip "$root"/dist/zorvik-*-setup.exe
# copy_out KIND: the package zorvik-*-KIND copied into dist/; prints its path there.
copy_out() {
  made=$(find "$win_build/package" -maxdepth 1 -name "zorvik-*-$1")
  [ -n "$made" ] || fail "cpack made no zorvik-*-$1"
  cp "$made" "$root/dist/"
  say "packed dist/$(basename "$made") ($(du -k "$made" | cut -f1) KiB)"
  echo "$root/dist/$(basename "$made")"
}
zip_file=$(copy_out win64.zip)
setup_file=$(copy_out setup.exe)
echo "$zip_file"
echo "$setup_file"

#!/bin/sh
# Installs the Debian packages that Zorvik needs and this machine lacks.
# Usage: install-deps.sh demo|gui|bench|deb|windows|test|screenshot
set -eu
set_demo="build-essential cmake pkg-config libpng-dev zlib1g-dev"
set_gui="$set_demo qt6-base-dev qt6-translations-l10n librsvg2-bin"
set_bench="$set_demo libbenchmark-dev"
# The package build: what debian/control asks to build with, and the tools that build.
set_deb="$set_gui dpkg-dev debhelper help2man"
# The Windows programs: the cross compiler, Qt's host tools and what builds
# Qt for Windows from Debian's source package, and zip for the package.
set_windows="$set_demo g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest
  qt6-base-dev-tools qt6-translations-l10n ninja-build dpkg-dev zip"
set_test="$set_deb $set_windows libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool libxtst-dev
  clang clang-format-14 libclang-rt-14-dev valgrind wine wine64 unzip locales
  lintian desktop-file-utils appstream man-db"

set_screenshot="$set_test imagemagick"

case "${1:-test}" in
  demo) wanted=$set_demo ;;
  gui) wanted=$set_gui ;;
  bench) wanted=$set_bench ;;
  deb) wanted=$set_deb ;;
  windows) wanted=$set_windows ;;
  screenshot) wanted=$set_screenshot ;;
  *)    wanted=$set_test ;;
esac

missing=""
for p in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
# shellcheck disable=SC2086
# Through env, since sudo drops the variable from the environment.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y $missing

#!/bin/sh
# The Debian packages that Zorvik needs, each named here and nowhere else,
# in sets by what needs them; installs what this machine lacks of a set.
#
# Usage: install-deps.sh [SET]            installs what SET lacks (default: test)
#        install-deps.sh --missing SET    installs nothing: prints what SET lacks,
#                                         and fails when that is anything
# SET: demo gui bench deb deb_check qt windows wine package test screenshot
set -eu
set_demo="build-essential cmake pkg-config libpng-dev zlib1g-dev"
set_gui="$set_demo qt6-base-dev qt6-translations-l10n librsvg2-bin"
# The window's figures need the window, and so Qt.
set_bench="$set_gui libbenchmark-dev"
# The package build: what debian/control asks to build with, and the tools that build.
set_deb="$set_gui dpkg-dev debhelper help2man"
# Qt for Windows, built from Debian's source package: the cross compiler,
# Qt's host tools, Ninja, and dpkg-source to unpack it.
set_qt="cmake g++-mingw-w64-x86-64-posix qt6-base-dev-tools ninja-build dpkg-dev"
# The Windows programs and what they are shipped in: zlib for MinGW, Qt's
# Russian catalog, the icon drawn and packed (rsvg-convert, icotool), the
# installer's compiler.
set_windows="$set_demo $set_qt libz-mingw-w64-dev qt6-translations-l10n librsvg2-bin icoutils nsis"
# The Windows programs and their tests under Wine: GoogleTest's sources for
# the cross build, a screen for the window, the zip unpacked, the locales'
# sources from which the test makes a Russian and an English locale.
set_wine="$set_windows googletest wine wine64 xvfb xauth xdotool unzip locales"
# The Debian packages checked as built: lintian and the desktop's validators.
set_deb_check="dpkg-dev lintian desktop-file-utils appstream"
# The Debian packages checked, installed, used and removed.
set_package="$set_deb $set_deb_check man-db xvfb xauth xdotool"
# The window's tests on a real X server run under a real window manager
# (openbox), where focus, activation and frames behave as on a desktop.
set_test="$set_deb $set_wine $set_package libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
  openbox clang clang-format-14 libclang-rt-14-dev valgrind"
# The README's picture of the window, made on a screen of its own.
set_screenshot="$set_gui xvfb xauth xdotool imagemagick"

report_only=""
if [ "${1:-}" = --missing ]; then
  report_only=yes
  shift
fi
case "${1:-test}" in
  demo) wanted=$set_demo ;;
  gui) wanted=$set_gui ;;
  bench) wanted=$set_bench ;;
  deb) wanted=$set_deb ;;
  deb_check) wanted=$set_deb_check ;;
  qt) wanted=$set_qt ;;
  windows) wanted=$set_windows ;;
  wine) wanted=$set_wine ;;
  package) wanted=$set_package ;;
  test) wanted=$set_test ;;
  screenshot) wanted=$set_screenshot ;;
  *)
    echo "install-deps: no set $1 (demo gui bench deb deb_check qt windows wine package test screenshot)" >&2
    exit 2
    ;;
esac

# One query for the whole set; a package dpkg has never heard of is missing too.
# shellcheck disable=SC2086
installed=$(dpkg-query -W -f='${Package} ${Status}\n' $wanted 2>/dev/null |
  sed -n 's/^\([^ ]*\) install ok installed$/\1/p')
# shellcheck disable=SC2086
installed=" $(echo $installed) "
missing=""
for p in $wanted; do
  case "$installed$missing " in
    *" $p "*) ;;
    *) missing="$missing $p" ;;
  esac
done
if [ -n "$report_only" ]; then
  echo "$missing"
  [ -z "$missing" ] && exit 0
  exit 1
fi
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
# shellcheck disable=SC2086
# Through env, since sudo drops the variable from the environment.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y $missing

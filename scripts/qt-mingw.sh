#!/bin/sh
# Qt 6 for 64-bit Windows, cross-built with MinGW-w64 from Debian's own
# source package, static, with only what the window needs. Debian has no
# MinGW build of Qt; its native Qt tools (moc, rcc, uic) serve as the host
# tools, so the version built is the one of the installed qt6-base-dev-tools.
#
# Usage: scripts/qt-mingw.sh [--path | --fetch]
#   Prints the prefix of the built Qt on its last line, building it first when
#   the cache has none. With --path, only prints where it is (or would be);
#   with --fetch, only fetches and unpacks Qt's source into the cache's work
#   folder and prints the source's folder.
#
# The prefix is kept outside the build folders, in
# ${XDG_CACHE_HOME:-~/.cache}/zorvik (ZORVIK_QT_CACHE overrides it), in a
# folder named by the Qt version and a digest of the flags below, so that a
# second run reuses it and `make clean` leaves it alone. A folder without its
# completion mark (an interrupted build) is removed and built again; a lock
# beside it keeps two runs from building into it at once. The source comes
# through an apt configuration of the cache's own (its apt/ folder), so that
# fetching it needs no root and leaves /etc/apt as it is.
# JOBS sets the build's parallel jobs (default: all cores).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
triple=x86_64-w64-mingw32
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake

check=qt-mingw
. "$root/scripts/check-helpers.sh"
# Standard output is kept for the paths asked for.
say() { echo "$check: $*" >&2; }

[ -f "$host_cmake_dir/Qt6CoreTools/Qt6CoreToolsConfig.cmake" ] &&
  version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null) ||
  fail "no Qt host tools in $host_cmake_dir (scripts/install-deps.sh qt installs them)"

# What the window needs: Core, Gui, Widgets, the qwindows platform plugin and
# the windowsvista style, with the widgets, dialogs, menus and the clipboard
# that it uses. Everything else is off, which roughly halves the build.
# Traps of this Qt version: opengl off needs dynamicgl off too (and
# INPUT_opengl=no, or the summary still lists dynamic OpenGL); the +dfsg
# sources lack wintab, so tabletevent must be off; directwrite3 fails to
# link; and imageformat_xpm must stay, as turning it off silently takes
# draganddrop with it. Check config.summary after any change here.
features_off="
  sql network dbus printsupport testlib concurrent xml
  opengl dynamicgl vulkan icu glib zstd pkg_config
  system_zlib system_png system_pcre2 system_freetype system_harfbuzz system_jpeg
  system_doubleconversion system_md4c
  tabletevent directwrite3 direct2d direct2d1_1
  harfbuzz freetype jpeg gif ico movie pdf
  textmarkdownreader textmarkdownwriter textodfwriter
  systemtrayicon sessionmanager undocommand undostack undogroup
  imageformat_ppm imageformat_xbm mimetype_database
  jalalicalendar hijricalendar islamiccivilcalendar
  transposeproxymodel concatenatetablesproxymodel
  treewidget tablewidget commandlinkbutton datetimeedit
  calendarwidget textbrowser splashscreen lcdnumber fontcombobox toolbox mdiarea
  dockwidget dial graphicsview graphicseffect syntaxhighlighter keysequenceedit
  colordialog fontdialog wizard errormessage datawidgetmapper columnview undoview
  scroller style_fusion
"
# -O1 and no debug information: the window needs no speed from Qt, and this
# compiles in about half the time of Qt's own -O2/-O3.
optimize="-O1 -DNDEBUG"

flags="-DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release -DQT_USE_DEFAULT_CMAKE_OPTIMIZATION_FLAGS=ON"
flags="$flags -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DINPUT_opengl=no"
for feature in $features_off; do flags="$flags -DFEATURE_$feature=OFF"; done

compiler=$triple-g++-posix
compiler_version=$($compiler -dumpfullversion 2>/dev/null || echo none)
digest=$(printf '%s\n' "$flags" "$optimize" "$compiler_version" | sha256sum | cut -c1-12)
cache=${ZORVIK_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvik}
home=$cache/qt-$version-$triple-$digest
prefix=$home/prefix
mark=$home/complete

# The cache's own apt: its sources list, lists, archives and state are in
# $apt_dir; of /etc/apt it only reads the machine's sources and keys.
apt_dir=$cache/apt
private_apt() {
  tool=$1
  shift
  "$tool" -c "$apt_dir/apt.conf" "$@"
}
# The machine's own entries of this Debian release, repeated as deb-src: of
# the one-line lists each "deb [options] URI SUITE COMPONENTS" of such a
# suite, of the deb822 files each paragraph of type deb that names one, with
# its Signed-By and the rest as they are. Other vendors' suites stay out.
derive_sources() {
  codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release | tr -d '"')
  [ -n "$codename" ] || fail "no VERSION_CODENAME in /etc/os-release"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n "s/^[[:space:]]*deb\([[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?[^[:space:]]\+[[:space:]]\+$codename\(-[^[:space:]]*\)\?[[:space:]]\)/deb-src\1/p" "$file"
  done >"$apt_dir/sources.list"
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v release="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*[ \t]deb([ \t\n]|$)/ && $0 ~ "(^|\n)Suites:[^\n]*[ \t]" release "([ \t\n-]|$)" {
        if (!sub(/^Types:[^\n]*/, "Types: deb-src")) sub(/\nTypes:[^\n]*/, "\nTypes: deb-src")
        print
      }' "$file"
  done >"$apt_dir/sources.list.d/$codename-src.sources"
  [ -s "$apt_dir/sources.list" ] || [ -s "$apt_dir/sources.list.d/$codename-src.sources" ] ||
    fail "no apt source of Debian $codename on this machine to fetch Qt's source from"
}
set_up_apt() {
  rm -rf "$apt_dir/sources.list.d"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial" \
    "$apt_dir/state" "$apt_dir/cache"
  derive_sources
  {
    echo "Dir::Etc::SourceList \"$apt_dir/sources.list\";"
    echo "Dir::Etc::SourceParts \"$apt_dir/sources.list.d\";"
    echo "Dir::State \"$apt_dir/state\";"
    echo "Dir::State::Lists \"$apt_dir/lists\";"
    echo "Dir::Cache \"$apt_dir/cache\";"
    echo "Dir::Cache::Archives \"$apt_dir/archives\";"
    # Root's downloads would go to apt's own user, who cannot enter a cache
    # in root's home; apt then downloads as root all the same, with a warning.
    [ "$(id -u)" -ne 0 ] || echo 'APT::Sandbox::User "root";'
  } >"$apt_dir/apt.conf"
}
# fetch_source FOLDER: Qt's source package fetched and unpacked into FOLDER;
# prints the folder of the source tree.
fetch_source() {
  have_packages qt || fail "no Debian package$lacking (scripts/install-deps.sh qt installs them)"
  set_up_apt
  fetch_log=$1/fetch.log
  say "fetching Debian's source of Qt $version (log: $fetch_log)"
  private_apt apt-get update >"$fetch_log" 2>&1 || {
    cat "$fetch_log" >&2
    fail "apt-get update with the cache's own sources ($apt_dir)"
  }
  private_apt apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $version" ||
    fail "this machine's Debian sources have no qt6-base $version (the version of qt6-base-dev-tools)"
  (cd "$1" && private_apt apt-get source "qt6-base=$version" >>"$fetch_log" 2>&1) || {
    cat "$fetch_log" >&2
    fail "apt-get source qt6-base=$version (the source package of Qt)"
  }
  found=$(find "$1" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  [ -n "$found" ] || fail "apt-get source left no qt6-base folder in $1"
  echo "$found"
}

case "${1:-}" in
  --path)
    echo "$prefix"
    exit 0
    ;;
  --fetch)
    mkdir -p "$home/work"
    fetch_source "$home/work"
    exit 0
    ;;
esac
if [ -f "$mark" ]; then
  echo "$prefix"
  exit 0
fi

# One build at a time per cache folder: a second run waits for the first and
# then uses what it built.
mkdir -p "$cache"
exec 9>"$home.lock"
flock 9 || fail "can't lock $home.lock"
if [ -f "$mark" ]; then
  echo "$prefix"
  exit 0
fi
have_packages qt || fail "no Debian package$lacking (scripts/install-deps.sh qt installs them)"

started=$(date +%s)
rm -rf "$home"
mkdir -p "$home/work"
log=$home/work/log
say "building Qt $version for Windows into $prefix (a one-time build; log: $log)"
source_dir=$(fetch_source "$home/work")

# shellcheck disable=SC2086
cmake -S "$source_dir" -B "$home/work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  -DCMAKE_C_FLAGS_RELEASE="$optimize" -DCMAKE_CXX_FLAGS_RELEASE="$optimize" \
  $flags >>"$log" 2>&1 || {
  tail -n 60 "$log" >&2
  fail "configuring Qt"
}
# What was chosen, for the next reader of this script.
cp "$home/work/build/config.summary" "$home/config.summary"
for wanted in "Widgets" "QPA backends:"; do
  grep -q "$wanted" "$home/config.summary" || fail "config.summary lacks $wanted"
done
ninja -C "$home/work/build" -j "${JOBS:-$(nproc)}" >>"$log" 2>&1 || {
  tail -n 60 "$log" >&2
  fail "building Qt"
}
ninja -C "$home/work/build" install >>"$log" 2>&1 || {
  tail -n 60 "$log" >&2
  fail "installing Qt"
}
[ -f "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] || fail "the prefix has no Qt6Widgets"
rm -rf "$home/work"
touch "$mark"
say "Qt is ready in $prefix, built in $((($(date +%s) - started + 30) / 60)) min"
echo "$prefix"

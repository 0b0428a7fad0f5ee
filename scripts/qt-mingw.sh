#!/bin/sh
# Qt 6 for 64-bit Windows, cross-built with MinGW-w64 from Debian's own
# source package, static, with only what the window needs. Debian has no
# MinGW build of Qt; its native Qt tools (moc, rcc, uic) serve as the host
# tools, so the version built is the one of the installed qt6-base-dev-tools.
#
# Usage: scripts/qt-mingw.sh [--path]
#   Prints the prefix of the built Qt on its last line, building it first when
#   the cache has none. With --path, only prints where it is (or would be).
#
# The prefix is kept outside the build folders, in
# ${XDG_CACHE_HOME:-~/.cache}/zorvik (ZORVIK_QT_CACHE overrides it), in a
# folder named by the Qt version and a digest of the flags below, so that a
# second run reuses it and `make clean` leaves it alone. A folder without its
# completion mark (an interrupted build) is removed and built again; a lock
# beside it keeps two runs from building into it at once.
# JOBS sets the build's parallel jobs (default: all cores).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
triple=x86_64-w64-mingw32
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake

say() { echo "qt-mingw: $*" >&2; }
fail() {
  say "FAILED: $*"
  exit 1
}
need_command() {  # need_command COMMAND PACKAGE
  command -v "$1" >/dev/null 2>&1 || fail "no $1 (Debian package $2)"
}

[ -f "$host_cmake_dir/Qt6CoreTools/Qt6CoreToolsConfig.cmake" ] ||
  fail "no Qt host tools in $host_cmake_dir (Debian package qt6-base-dev-tools)"
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools 2>/dev/null) ||
  fail "no Qt host tools (Debian package qt6-base-dev-tools)"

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

if [ "${1:-}" = --path ]; then
  echo "$prefix"
  exit 0
fi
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

need_command "$compiler" g++-mingw-w64-x86-64-posix
need_command ninja ninja-build
need_command dpkg-source dpkg-dev
need_command cmake cmake

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# apt-get source needs a deb-src entry. Ours repeats the machine's own
# entries of this release (same archive, suites and components) as deb-src,
# in a file of its own; entries of other vendors' suites are left out.
add_source_entries() {
  codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release | tr -d '"')
  [ -n "$codename" ] || fail "no VERSION_CODENAME in /etc/os-release"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v c="$codename" '$1 == "deb" {
        line = $0; sub(/^deb[ \t]+/, "deb-src ", line); n = split(line, w, /[ \t]+/)
        j = 2; if (w[2] ~ /^\[/) { while (j < n && w[j] !~ /\]$/) j++; j++ }
        if (w[j + 1] == c || index(w[j + 1], c "-") == 1) print line }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v c="$codename" '
      function flush() {
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no" && suites != "") {
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uris, suites, comps
          if (signed != "") printf "Signed-By: %s\n", signed
          printf "\n"
        }
        types = uris = suites = comps = signed = enabled = key = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^[ \t]/ { if (key == "Signed-By") signed = signed "\n" $0; next }
      { key = $1; sub(/:$/, "", key); val = $0; sub(/^[^:]*:[ \t]*/, "", val) }
      key == "Types" { types = val }
      key == "URIs" { uris = val }
      key == "Components" { comps = val }
      key == "Signed-By" { signed = val }
      key == "Enabled" { enabled = tolower(val) }
      key == "Suites" { n = split(val, s, /[ \t]+/); suites = ""
        for (i = 1; i <= n; i++) if (s[i] == c || index(s[i], c "-") == 1)
          suites = suites (suites == "" ? "" : " ") s[i] }
      END { flush() }' "$file"
  done
}

started=$(date +%s)
rm -rf "$home"
mkdir -p "$home/work"
log=$home/work/log
say "building Qt $version for Windows into $prefix (a one-time build; log: $log)"

if ! apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $version"; then
  entries=$(add_source_entries)
  [ -n "$entries" ] || fail "no apt source of this Debian release to derive a deb-src entry from"
  say "adding deb-src entries to /etc/apt/sources.list.d/zorvik-deb-src.sources"
  printf '%s\n' "$entries" | $sudo tee /etc/apt/sources.list.d/zorvik-deb-src.sources >/dev/null
  $sudo apt-get update >>"$log" 2>&1 || {
    cat "$log" >&2
    fail "apt-get update"
  }
fi
(cd "$home/work" && apt-get source "qt6-base=$version" >>"$log" 2>&1) || {
  cat "$log" >&2
  fail "apt-get source qt6-base=$version (the source package of Qt)"
}
source_dir=$(find "$home/work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[ -n "$source_dir" ] || fail "apt-get source left no qt6-base folder"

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

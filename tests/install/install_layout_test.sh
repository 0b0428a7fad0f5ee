#!/bin/sh
# What `cmake --install` lays out under a prefix: the programs in bin, the
# desktop's files, the manual pages, the completion, the docs and the
# licence in their folders under share; the desktop entry and the AppStream
# data valid; the manual pages made from the programs' help, naming the
# user's settings file and never a path of the build machine; one version
# in CMake, debian/changelog and the AppStream releases.
# Usage: install_layout_test.sh BUILD SOURCE VERSION APP_ID
set -u
build=$1
source=$2
version=$3
id=$4

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# A checker that CI must have, and a plain run may lack.
have() {
  command -v "$1" >/dev/null 2>&1 && return 0
  [ -z "${ZORVIK_CI:-}" ] || fail "no $1 (scripts/install-deps.sh test installs it)"
  [ -n "${ZORVIK_CI:-}" ] || echo "skipped: no $1 (scripts/install-deps.sh test installs it)"
  return 1
}

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log"
  exit 1
}

for file in bin/zorvik bin/zorvik-cli bin/zorvik-vphone; do
  [ -x "$prefix/$file" ] || fail "no program $file"
done
for file in \
  "share/applications/$id.desktop" \
  "share/metainfo/$id.metainfo.xml" \
  "share/icons/hicolor/scalable/apps/$id.svg" \
  "share/icons/hicolor/48x48/apps/$id.png" \
  "share/icons/hicolor/256x256/apps/$id.png" \
  share/man/man1/zorvik.1 share/man/man1/zorvik-cli.1 share/man/man1/zorvik-vphone.1 \
  share/bash-completion/completions/zorvik-cli share/zsh/vendor-completions/_zorvik-cli \
  share/doc/zorvik/README.md share/doc/zorvik/LICENSE share/doc/zorvik/docs/window.png; do
  [ -f "$prefix/$file" ] || fail "no $file"
done
# Only what belongs to an installed Zorvik: no test, no benchmark, no helper of the build.
extra=$(find "$prefix/bin" -type f ! -name zorvik ! -name zorvik-cli ! -name zorvik-vphone)
[ -z "$extra" ] || fail "more programs than the three: $extra"

# Each PNG is as large as the folder it is in says.
for size in 48 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || continue
  header=$(od -An -tu1 -j12 -N12 "$png" | tr -s ' \n' ' ')
  want=" 73 72 68 82 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256)) "
  [ "$header" = "$want" ] || fail "the $size px icon's header is$header"
done

if have desktop-file-validate; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
fi
if have appstreamcli; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 || {
    cat "$tmp/as.log"
    fail "appstreamcli validate"
  }
fi
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the entry names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$prefix/share/metainfo/$id.metainfo.xml" || fail "the AppStream data launch another entry"

# The manual pages: well-formed, their sections there, and what the help says.
for page in zorvik zorvik-cli zorvik-vphone; do
  file=$prefix/share/man/man1/$page.1
  [ -f "$file" ] || continue
  if have man; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1 renders with warnings: $warnings"
  fi
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS '"EXIT STATUS"' EXAMPLES '"SEE ALSO"'; do
    grep -q "^\.SH $section" "$file" || fail "$page.1 has no section $section"
  done
  if grep -q -F -e "$build" -e "$source" "$file"; then
    fail "$page.1 names a folder of the build machine"
  fi
done
for page in zorvik zorvik-cli; do
  file=$prefix/share/man/man1/$page.1
  grep -q '^\.SH FILES' "$file" || fail "$page.1 has no section FILES"
  grep -q 'ImagePath' "$file" || fail "$page.1 lists no settings keys"
done
# The window's own words stay as they are, whatever the locale man runs in.
if have man; then
  shown=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/zorvik.1" 2>/dev/null)
  case $shown in
    *'"Снимок..." captures'*) ;;
    *) fail "zorvik.1 does not show the window's Russian texts" ;;
  esac
  case $shown in
    *'[Series]'*) ;;
    *) fail "zorvik.1 does not say that the keys of [Series] are written" ;;
  esac
fi
grep -q '^\.SS capture' "$prefix/share/man/man1/zorvik-cli.1" &&
  grep -q 'raw FILE' "$prefix/share/man/man1/zorvik-cli.1" ||
  fail "zorvik-cli.1 has not the help of its commands"

# One version everywhere.
installed=$("$prefix/bin/zorvik-cli" --version)
[ "$installed" = "zorvik-cli $version" ] || fail "the installed zorvik-cli says $installed"
changelog=$(sed -n '1s/^zorvik (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "$changelog" = "$version" ] || fail "debian/changelog is at $changelog, CMake at $version"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$prefix/share/metainfo/$id.metainfo.xml" |
  head -n 1)
[ "$release" = "$version" ] || fail "the newest AppStream release is $release, CMake's $version"

[ "$failures" -eq 0 ] || exit 1
echo "passed"

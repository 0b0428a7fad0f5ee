#!/bin/sh
# The Debian packages as built, before anything is installed: lintian finds
# no error and no warning that docs/packaging.md does not explain, and the
# desktop entry and the AppStream data, as packaged, are valid.
#
# Usage: scripts/deb-check.sh [DEBS]
#   DEBS  the folder that scripts/make-deb.sh filled (default: dist)
# Skips with a message when a tool is missing, except in CI (ZORVIK_CI set),
# where that fails.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

check=deb-check
. "$root/scripts/check-helpers.sh"
debs_dir=$(absolute "${1:-dist}")
have_packages deb_check || skip "no Debian package$lacking (scripts/install-deps.sh deb_check)"

debs=""
for package in $(deb_packages); do
  deb=$(deb_file "$debs_dir" "$package")
  [ -f "$deb" ] || fail "no $deb (scripts/make-deb.sh $debs_dir makes it)"
  debs="$debs $deb"
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-deb-check.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM

say "lintian"
# shellcheck disable=SC2086
lintian --fail-on error $debs >"$tmp/lintian.txt" 2>&1 || {
  cat "$tmp/lintian.txt" >&2
  fail "lintian found errors"
}
for tag in $(sed -n 's/^W: [^ ]* \([^ ]*\).*/\1/p' "$tmp/lintian.txt" | sort -u); do
  grep -q "\`$tag\`" docs/packaging.md || {
    cat "$tmp/lintian.txt" >&2
    fail "lintian's warning $tag is not explained in docs/packaging.md"
  }
done
grep '^[WE]: ' "$tmp/lintian.txt" || true

say "the desktop entry and the AppStream data, as packaged"
dpkg-deb -x "$(deb_file "$debs_dir" zorvik)" "$tmp/unpacked"
quietly "$tmp/desktop.log" desktop-file-validate "$tmp"/unpacked/usr/share/applications/*.desktop
quietly "$tmp/appstream.log" appstreamcli validate --no-net "$tmp"/unpacked/usr/share/metainfo/*.xml
say "passed: lintian and the desktop's files of$(for d in $debs; do printf ' %s' "$(basename "$d")"; done)"

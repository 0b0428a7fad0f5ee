#!/bin/sh
# make deb: the Debian packages, built the Debian way (dpkg-buildpackage with
# debhelper and CMake) from a copy of this source tree in a temporary folder,
# so that nothing lands beside the tree or in it but the packages.
# Usage: scripts/make-deb.sh [OUT]    the packages go into OUT (default: dist)
# JOBS=N sets the build's parallel jobs. Packages that OUT holds already,
# built from the same files of the tree, are kept as they are.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}

check=make-deb
. "$root/scripts/check-helpers.sh"
out=$(absolute "${1:-dist}")
have_packages deb || fail "no Debian package$lacking (scripts/install-deps.sh deb installs them)"

version=$(dpkg-parsechangelog -SVersion)
packages=$(deb_packages)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorvik-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM
source_dir="$tmp/zorvik-$version"
mkdir -p "$source_dir"

# The files of the tree as git sees them, uncommitted changes included; a tree
# without git is copied whole, less its build folders.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    (cd "$root" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\n" "$f"; done' sh) |
    tar -C "$root" -cf - -T - | tar -C "$source_dir" -xf -
else
  tar -C "$root" --exclude='./build*' --exclude=./dist --exclude=./.git -cf - . |
    tar -C "$source_dir" -xf -
fi

# The packages are those of the files copied: the same files, the same packages.
digest=$(cd "$source_dir" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum |
  sha256sum | cut -c1-16)
stamp=$out/.zorvik-deb-source
fresh=yes
for package in $packages; do
  [ -f "$(deb_file "$out" "$package")" ] || fresh=""
done
if [ -n "$fresh" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$digest" ]; then
  say "the packages in $out are those of this tree already"
  exit 0
fi

say "building zorvik $version with $jobs jobs"
log="$tmp/build.log"
# The tests run in `make test`, not in the package build; no debug symbol packages.
if ! (cd "$source_dir" &&
  DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$jobs" dpkg-buildpackage -us -uc -b >"$log" 2>&1); then
  tail -n 60 "$log" >&2
  fail "dpkg-buildpackage (its whole log was $log)"
fi

mkdir -p "$out"
rm -f "$stamp"
for package in $packages; do
  rm -f "$out/${package}_"*.deb
done
for deb in "$tmp"/*.deb; do
  mv "$deb" "$out/"
  say "wrote $out/$(basename "$deb")"
done
echo "$digest" >"$stamp"

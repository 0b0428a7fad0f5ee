#!/bin/sh
# make deb: the Debian packages, built the Debian way (dpkg-buildpackage with
# debhelper and CMake) from a copy of this source tree in a temporary folder,
# so that nothing lands beside the tree or in it but dist/.
# Usage: scripts/make-deb.sh          JOBS=N sets the build's parallel jobs
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}

say() { echo "make-deb: $*"; }
fail() {
  say "FAILED: $*" >&2
  exit 1
}
for tool in dpkg-buildpackage dpkg-parsechangelog dh; do
  command -v $tool >/dev/null 2>&1 ||
    fail "no $tool (run scripts/install-deps.sh deb, or apt-get install debhelper dpkg-dev)"
done

version=$(dpkg-parsechangelog -SVersion)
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

say "building zorvik $version with $jobs jobs"
log="$tmp/build.log"
# The tests run in `make test`, not in the package build; no debug symbol packages.
if ! (cd "$source_dir" &&
  DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$jobs" dpkg-buildpackage -us -uc -b >"$log" 2>&1); then
  tail -n 60 "$log" >&2
  fail "dpkg-buildpackage (its whole log was $log)"
fi

mkdir -p "$root/dist"
for package in $(sed -n 's/^Package: *//p' debian/control); do
  rm -f "$root/dist/${package}_"*.deb
done
for deb in "$tmp"/*.deb; do
  mv "$deb" "$root/dist/"
  say "wrote dist/$(basename "$deb")"
done

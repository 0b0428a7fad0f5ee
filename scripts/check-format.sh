#!/bin/sh
# Fails when a tracked C++ file differs from what the project's .clang-format
# gives. The version is pinned, since another clang-format may lay the same
# code out differently; `scripts/check-format.sh --fix` formats them instead.
set -eu
cd "$(dirname "$0")/.."
wanted=14
tool=$(command -v "clang-format-$wanted" || command -v clang-format || true)
[ -n "$tool" ] || { echo "check-format: no clang-format-$wanted (scripts/install-deps.sh test installs it)" >&2; exit 1; }
version=$("$tool" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
[ "$version" = "$wanted" ] || {
  echo "check-format: $tool is version $version; the layout is that of version $wanted" >&2
  exit 1
}
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  # shellcheck disable=SC2086
  "$tool" -i $files
  exit 0
fi
differ=""
for f in $files; do
  "$tool" "$f" | cmp -s - "$f" || differ="$differ $f"
done
if [ -n "$differ" ]; then
  echo "check-format: these files differ from .clang-format (scripts/check-format.sh --fix):" >&2
  for f in $differ; do echo "  $f" >&2; done
  exit 1
fi
echo "check-format: every C++ file as .clang-format lays it out"

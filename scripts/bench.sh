#!/bin/sh
# The speed and memory figures of Zorvik, as one table with their targets
# (`make bench`). The figures also go to <build dir>/bench.json.
#
# usage: scripts/bench.sh [BUILD_DIR] [zorvik-bench options]
# e.g. scripts/bench.sh build --runs 3 --slow-runs 2
set -eu

build=${1:-build}
[ $# -gt 0 ] && shift

bench="$build/zorvik-bench"
if [ ! -x "$bench" ]; then
  echo "bench.sh: $bench is missing; it is built when CMake finds Google Benchmark" >&2
  echo "bench.sh: (Debian: libbenchmark-dev) - install it and configure $build again" >&2
  exit 1
fi
exec "$bench" --bin-dir "$build" --json "$build/bench.json" "$@"

#!/bin/sh
# The package check under ctest. It installs packages system-wide and purges
# them again, so it runs only when asked for (ZORVIK_PACKAGE_TEST=1, as
# `make test-package` sets it); a plain ctest skips it.
# Usage: package_test.sh SOURCE BUILD DEBS
if [ "${ZORVIK_PACKAGE_TEST:-}" != 1 ]; then
  echo "skipped: this test installs packages system-wide; make test-package runs it"
  exit 77
fi
exec sh "$1/scripts/package-test.sh" "$2" "$3"

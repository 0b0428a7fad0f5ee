# Zorvik's front door. `make demo` and `make test` work on a fresh Debian
# machine: they install what is missing, configure, build and run.
BUILD      ?= build
JOBS       ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=

.PHONY: all deps deps-demo configure build demo test test-package soak windows gui window-png \
	bench deb fuzz test-asan clean

all: build

deps-demo:
	@scripts/install-deps.sh demo

deps:
	@scripts/install-deps.sh test

# Configured every time (it takes a moment), so that what was installed since
# the last run (GoogleTest, Qt after `make demo`) is found.
configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DZORVIK_WERROR=ON $(CMAKE_ARGS) > /dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

demo: deps-demo
	@$(MAKE) --no-print-directory build
	@scripts/demo.sh $(BUILD)

# Everything that leaves the machine's packages alone: the suites, the Debian
# packages built and checked as built, the Windows programs under Wine.
test: deps
	@$(MAKE) --no-print-directory build
	JOBS=$(JOBS) ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) -LE package
	@if [ -x scripts/wine-test.sh ]; then JOBS=$(JOBS) scripts/wine-test.sh $(BUILD); fi

# The Debian packages installed system-wide, used and purged again
# (scripts/package-test.sh); it refuses to run where Zorvik is installed.
test-package: deps
	@$(MAKE) --no-print-directory build
	ZORVIK_PACKAGE_TEST=1 JOBS=$(JOBS) ctest --test-dir $(BUILD) --output-on-failure \
	  --no-tests=error -L package

# 200 captures back to back against one misbehaving virtual phone, some
# ended by signals, every promise checked after each (tests/soak/soak.cpp).
soak: deps
	@$(MAKE) --no-print-directory build
	$(BUILD)/zorvik-soak $(SOAK_ARGS)

# The Windows programs, cross-built, in dist/zorvik-<version>-win64.zip and
# the installer dist/zorvik-<version>-setup.exe. The first run also builds Qt
# for Windows into ~/.cache/zorvik, which stays.
windows:
	@scripts/install-deps.sh windows
	@JOBS=$(JOBS) scripts/windows-build.sh --programs

gui:
	@scripts/install-deps.sh gui
	@$(MAKE) --no-print-directory build
	@scripts/gui.sh $(BUILD)

# Only what the picture takes: the packages of its set and the four
# programs, not the tests.
window-png:
	@scripts/install-deps.sh screenshot
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target zorvik zorvik-cli zorvik-vphone zorvik-setting
	@scripts/window-screenshot.sh $(BUILD)

bench:
	@scripts/install-deps.sh bench
	@$(MAKE) --no-print-directory build
	@scripts/bench.sh $(BUILD)

# The Debian packages in dist/ (docs/packaging.md).
deb:
	@scripts/install-deps.sh deb
	@JOBS=$(JOBS) scripts/make-deb.sh

fuzz: deps
	@scripts/fuzz.sh

test-asan: deps
	@scripts/test-asan.sh

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-win64 dist

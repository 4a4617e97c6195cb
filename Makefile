# The two commands a newcomer needs: `make run` and `make test`.
# Each installs what is missing, configures and builds first. Configuring
# runs every time, so that an edited preset takes effect; it is cheap.

PRESET ?= default
BUILD  := build/$(PRESET)

.PHONY: all deps configure build run test test-preset bench bench-startup clean

all: build

deps:
	@tools/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

run: build
	$(BUILD)/ui/prevodnik-teplot

# Every test: the normal build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets for a bounded time.
test: deps
	$(MAKE) test-preset PRESET=default
	$(MAKE) test-preset PRESET=asan
	$(MAKE) test-preset PRESET=fuzz

test-preset: build
	ctest --preset $(PRESET)

bench: deps
	$(MAKE) build PRESET=release
	build/release/bench/prevodnik_bench

# Start-up time and peak memory against a minimal Qt program, under Xvfb.
bench-startup: deps
	$(MAKE) build PRESET=release
	tests/with-desktop bench/startup/startup_bench.py build/release

clean:
	rm -rf build

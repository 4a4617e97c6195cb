# The two commands a newcomer needs: `make run` and `make test`.
# Each installs what is missing, configures and builds first: `make run` the
# packages that building and running need, `make test` the tests' tools too
# (tools/install-deps, lists in tools/packages/). Configuring runs every time,
# so that an edited preset takes effect; it is cheap.

PRESET ?= default
BUILD  := build/$(PRESET)
# The fuzz preset builds with clang, one of the tests' tools.
DEPS   ?= $(if $(filter fuzz,$(PRESET)),test,run)

.PHONY: all deps configure build run test test-preset bench bench-startup bench-wayland bench-wayland-gnome bench-keys clean

all: build

deps:
	@tools/install-deps $(DEPS)

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

run: build
	$(BUILD)/ui/prevodnik-teplot

# Every test: the normal build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzz targets for a bounded time.
test:
	$(MAKE) test-preset PRESET=default
	$(MAKE) test-preset PRESET=asan
	$(MAKE) test-preset PRESET=fuzz

test-preset: DEPS = test
test-preset: build
	ctest --preset $(PRESET)

bench:
	$(MAKE) build PRESET=release
	build/release/bench/prevodnik_bench

# On Xvfb with openbox: start-up to the converter's first pixels and its peak
# memory against two floor programs, and a key press to the result lines on
# the screen against a floor program. Both go on to measure on weston too, at
# scales 1 and 2 (bench-wayland is bench-startup's Wayland part alone), and
# the start-up also on GNOME Shell nested at scales 1 and 2
# (bench-wayland-gnome, the end of bench-wayland).
bench-startup:
	$(MAKE) build PRESET=release DEPS=test
	tests/with-desktop bench/startup/startup_bench.py build/release
	$(MAKE) bench-wayland

bench-wayland:
	$(MAKE) build PRESET=release DEPS=test
	tests/with-desktop --desktop weston bench/startup/wayland_bench.py build/release
	tests/with-desktop --desktop weston --screen 2048x1536 --scale 2 bench/startup/wayland_bench.py build/release
	$(MAKE) bench-wayland-gnome

bench-wayland-gnome:
	$(MAKE) build PRESET=release DEPS=test
	tests/with-desktop --desktop gnome bench/startup/wayland_bench.py build/release --compositor gnome
	tests/with-desktop --desktop gnome-scale2 bench/startup/wayland_bench.py build/release --compositor gnome

bench-keys:
	$(MAKE) build PRESET=release DEPS=test
	tests/with-desktop bench/keys/keys_bench.py build/release
	tests/with-desktop --desktop weston bench/keys/wayland_keys_bench.py build/release
	tests/with-desktop --desktop weston --screen 2048x1536 --scale 2 bench/keys/wayland_keys_bench.py build/release

clean:
	rm -rf build

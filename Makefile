# The two commands a newcomer needs: `make run` and `make test`.
# Each installs what is missing, configures and builds first.

PRESET ?= default
BUILD  := build/$(PRESET)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@tools/install-deps

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

run: build
	$(BUILD)/ui/prevodnik-teplot

test: build
	ctest --preset $(PRESET) --output-on-failure

bench:
	$(MAKE) build PRESET=release
	build/release/bench/teploty_bench

clean:
	rm -rf build

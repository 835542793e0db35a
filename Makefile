# Entry points: `make check` sets everything up and runs the whole test suite
# under AddressSanitizer and UndefinedBehaviorSanitizer.
PRESET ?= asan
JOBS   ?= 2

.PHONY: all deps configure build check test dev release fuzz bench clean

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

check: build
	@ctest --preset $(PRESET)

test: check

dev:
	@$(MAKE) --no-print-directory check PRESET=dev

release:
	@$(MAKE) --no-print-directory build PRESET=release

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

bench: deps
	@$(MAKE) --no-print-directory build PRESET=release
	@./build/release/bench/tarvo_bench

clean:
	@rm -rf build

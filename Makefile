# Thin wrapper over CMake: `make run` sets everything up and starts the game, `make test` sets
# everything up and runs every test.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench fuzz install format clean

all: build

deps:
	@scripts/install-deps

build/CMakeCache.txt: | deps
	cmake --preset dev

build: deps build/CMakeCache.txt
	cmake --build --preset dev -j $(JOBS)

run: build
	build/game/zephyrlode2

test:
	scripts/run-tests

bench: build
	scripts/with-display scripts/run-benchmarks

fuzz:
	scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

install: build
	cmake --install build $(if $(PREFIX),--prefix $(PREFIX))

format:
	git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs -r clang-format -i

clean:
	rm -rf build build-asan build-fuzz

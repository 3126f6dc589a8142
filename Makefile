# Thin wrapper over CMake: `make run` sets everything up and starts the game, `make test` sets
# everything up and runs every test.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test soak bench bench-menus fuzz install format clean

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

# Every level of every pack played by the autopilot, the player under the sanitizers.
soak: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target zephyrlode2-play
	scripts/soak

bench: build
	scripts/with-display scripts/run-benchmarks

# The main menu's frame rate beside Debian's briquolo (apt-get install briquolo) on one virtual
# X server of 1024 x 768.
bench-menus: build
	scripts/bench-menus

fuzz:
	scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# The installed program finds its data through the prefix compiled in, so PREFIX is given to
# the configuration, not only to the install step.
install: deps build/CMakeCache.txt
	$(if $(PREFIX),cmake --preset dev -DCMAKE_INSTALL_PREFIX=$(PREFIX))
	cmake --build --preset dev -j $(JOBS)
	cmake --install build

format:
	git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs -r clang-format -i

clean:
	rm -rf build build-asan build-fuzz

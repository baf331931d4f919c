# make run   - set up, build and start Ravo.exe under Wine (ARGS="..." passes a command line)
# make test  - set up, build and run every test under Wine and Xvfb
# make bench - build and run the benchmarks beside the reference 7z.exe
BUILD ?= build
CACHE ?= $(HOME)/.cache/ravo
JOBS ?= $(shell nproc)
export RAVO_CACHE := $(CACHE)

.PHONY: setup build test run bench clean

setup:
	@./scripts/setup.sh

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
	      -DRAVO_DEPS_FILE=$(CACHE)/deps.cmake

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	@./scripts/run-tests.sh $(BUILD)

run: build
	@./scripts/run-program.sh $(BUILD) $(ARGS)

bench: build
	@./scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# make run   - set up, build and start Ravo.exe under Wine (ARGS="..." passes a command line)
# make test  - set up, build and run every test under Wine and Xvfb
# make bench - build and run the benchmarks beside the reference 7z.exe
BUILD ?= build
CACHE ?= $(HOME)/.cache/ravo
JOBS ?= $(shell nproc)
export RAVO_CACHE := $(CACHE)
# Compiled objects are cached beside the dependencies, so a fresh checkout builds fast.
export CCACHE_DIR := $(CACHE)/ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_MAXSIZE := 4G
# The common headers are precompiled: ccache takes them only with these sloppiness settings.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
# ...and hashes the checksum the build writes beside the precompiled header, not the header.
export CCACHE_PCH_EXTSUM := true

.PHONY: setup build test run bench clean

setup:
	@./scripts/setup.sh

# ccache is looked up after the setup, which installs it on a new machine.
$(BUILD)/build.ninja: CMakeLists.txt | setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
	      -DRAVO_DEPS_FILE=$(CACHE)/deps.cmake \
	      $$(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	@./scripts/run-tests.sh $(BUILD)

run: build
	@./scripts/run-program.sh $(BUILD) $(ARGS)

bench:
	@RAVO_WITH_REFERENCE=1 ./scripts/setup.sh
	@$(MAKE) --no-print-directory build
	cmake --build $(BUILD) -j $(JOBS) --target ravo_benchmarks
	@./scripts/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)

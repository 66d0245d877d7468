# make run   install what is missing, build, start the window
# make test  install what is missing, build, run every test: the plain
#            build, the core's and the command line's tests built for
#            arm64 and run under qemu, the same tests under AddressSanitizer
#            and UndefinedBehaviorSanitizer, each fuzz target for 20 s, and
#            the WebAssembly module's tests under Node
# make fuzz  run each fuzz target for FUZZ_SECONDS (default 600)
# make bench build Release and print the benchmark table
# make package  build the Debian package build/quillet_<version>_<arch>.deb
# make install  install into PREFIX (default /usr/local); make uninstall
#               removes what it installed

BUILD  ?= build
JOBS   ?= $(shell nproc)
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local
# Rebuilds of the three build folders (and of other clones on this machine)
# share compiled objects through ccache when it is installed.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps build build-asan build-fuzz build-arm64 run test test-plain test-asan test-fuzz \
        test-arm64 fuzz bench \
        package install uninstall clean wasm test-wasm

all: build wasm

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(LAUNCHER) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B build-asan $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=ON -DQUILLET_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)

build-fuzz: deps
	@cmake -S . -B build-fuzz $(LAUNCHER) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLET_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUILLET_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# The core's and the command line's tests for arm64 (Debian's cross
# compiler; no window, server or Python module). The GBK tables come from
# the plain build's generator, as the cross C library has no code page 936.
build-arm64: build
	@cmake -S . -B build-arm64 $(LAUNCHER) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLET_BUILD_APP=OFF -DQUILLET_BUILD_BENCH=OFF \
	  -DQUILLET_BUILD_PYTHON=OFF -DQUILLET_BUILD_SERVER=OFF \
	  -DQUILLET_GBK_TABLES_GENERATOR=$(abspath $(BUILD))/bin/quillet_make_gbk_tables >/dev/null
	@cmake --build build-arm64 --target quillet_tests -j $(JOBS)

run: build
	@scripts/run-window $(BUILD)

test: test-plain test-arm64 test-asan test-fuzz test-wasm

test-plain: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Under qemu-aarch64, each shard of the test binary in a process of its own.
test-arm64: build-arm64
	@ctest --test-dir build-arm64 --output-on-failure -j $(JOBS)

test-asan: build-asan
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

test-fuzz: FUZZ_SECONDS = 20
test-fuzz: build-fuzz
	@ctest --test-dir build-fuzz --output-on-failure -j $(JOBS) -L fuzz

fuzz: build-fuzz
	@ctest --test-dir build-fuzz --output-on-failure -j $(JOBS) -L fuzz

# The WebAssembly module (build/web/quillet.js and quillet.wasm), built with
# emscripten in build-wasm/. Its GBK tables come from the host build's
# generator, and its tests hold it to the host build's quillet-cli. emcc
# runs acorn under Node, which finds Debian's node-acorn through NODE_PATH
# when the node on the PATH is not Debian's.
wasm test-wasm: export NODE_PATH := /usr/share/nodejs
wasm: build
	@emcmake cmake -S . -B build-wasm $(LAUNCHER) -DCMAKE_BUILD_TYPE=Release \
	  -DQUILLET_GBK_TABLES_GENERATOR=$(CURDIR)/$(BUILD)/bin/quillet_make_gbk_tables \
	  -DQUILLET_CLI=$(CURDIR)/$(BUILD)/bin/quillet-cli >/dev/null
	@cmake --build build-wasm --target quillet_wasm -j $(JOBS)
	@mkdir -p $(BUILD)/web
	@cp build-wasm/bin/quillet.js build-wasm/bin/quillet.wasm $(BUILD)/web/

test-wasm: wasm
	@cmake --build build-wasm -j $(JOBS)
	@ctest --test-dir build-wasm --output-on-failure -j $(JOBS) -L wasm

bench: deps
	@bench/run

package: build
	@cmake --build $(BUILD) --target package

install: build
	@cmake --install $(BUILD) --component quillet --prefix $(PREFIX) --strip
	@if [ -d $(BUILD)/python/quillet ]; then \
	  cmake --install $(BUILD) --component python3-quillet --prefix $(PREFIX) --strip; fi

# Removes the files listed by the last install, then the folders of Quillet
# alone that it left empty.
uninstall:
	@xargs -r -d '\n' rm -fv < $(BUILD)/install_manifest_quillet.txt
	@if [ -f $(BUILD)/install_manifest_python3-quillet.txt ]; then \
	  xargs -r -d '\n' rm -fv < $(BUILD)/install_manifest_python3-quillet.txt; \
	  grep -E '/quillet/|/python3-quillet/' $(BUILD)/install_manifest_python3-quillet.txt | \
	    xargs -r -d '\n' dirname | sort -ru | xargs -r -d '\n' rmdir -v --ignore-fail-on-non-empty; fi
	@rmdir -v --ignore-fail-on-non-empty $(PREFIX)/share/doc/quillet 2>/dev/null || true

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-arm64 build-wasm build-release build-python dist python/quillet.egg-info

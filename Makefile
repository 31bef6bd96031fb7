# Thin wrapper around CMake.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all run test bench fuzz fuzz-build format clean install uninstall package

# Seconds each fuzz target runs for in `make fuzz`, and parallel workers each.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
HAVE_CLANG := $(shell command -v clang++ >/dev/null 2>&1 && echo yes)

# `ensure-packages install|check PURPOSE...`: the packages of scripts/packages.list.
PACKAGES := scripts/ensure-packages

define build-programs
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
	cmake --build build -j $(JOBS)
endef

all:
	@$(PACKAGES) check build
	$(build-programs)

run:
	@$(PACKAGES) install build
	$(build-programs)
	mkdir -p run
	cd run && ../build/bin/KV45

test:
	@$(PACKAGES) install build test $(if $(HAVE_CLANG),fuzz)
	$(build-programs)
	$(if $(HAVE_CLANG),$(MAKE) --no-print-directory fuzz-build)
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_TESTS=ON \
	  -DKV_FUZZ_BIN_DIR=$(if $(HAVE_CLANG),$(CURDIR)/build-fuzz/bin) >/dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench:
	@$(PACKAGES) install build bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF -DKV_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)
	bench/run-all build-bench

# PREFIX (default /usr/local) and DESTDIR as usual.
install:
	@$(PACKAGES) check build
	$(build-programs)
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# Removes what the last `make install` put in place (build/install_manifest.txt),
# below the same DESTDIR.
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build build --target uninstall

# kestravia_VERSION_ARCH.deb in this directory.
package:
	@$(PACKAGES) check build package
	$(build-programs)
	cd build && cpack -G DEB -B "$(CURDIR)/build/package"
	cp build/package/kestravia_*.deb .

# The fuzz targets, built with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
fuzz-build:
	@$(PACKAGES) check build fuzz
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKV_FUZZ=ON -DKV_SANITIZE=ON -DKV_TESTS=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	fuzz/run-all build-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-test build-bench build-fuzz

# Thin wrapper around CMake.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all run test bench format clean install uninstall package

all:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
	cmake --build build -j $(JOBS)

run: all
	mkdir -p run
	cd run && ../build/bin/KV45

test: all
	scripts/ensure-test-deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_TESTS=ON >/dev/null
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF -DKV_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)
	bench/run-all build-bench

# PREFIX (default /usr/local) and DESTDIR as usual.
install: all
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# Removes what the last `make install` put in place (build/install_manifest.txt),
# below the same DESTDIR.
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build build --target uninstall

# kestravia_VERSION_ARCH.deb in this directory.
package: all
	cd build && cpack -G DEB -B "$(CURDIR)/build/package"
	cp build/package/kestravia_*.deb .

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-test build-bench

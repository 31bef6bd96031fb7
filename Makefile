# Thin wrapper around CMake.
JOBS ?= $(shell nproc)

.PHONY: all run test bench format clean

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

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-test build-bench

#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer,
# builds and checks the Debian package (tests/packaging/technician.sh), runs
# every fuzz target for 30 seconds (clang, libFuzzer: see fuzz/run.sh), then
# runs the tests with CTest. Usage: scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build-asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERBANTO_SANITIZE=ON \
      -DVERBANTO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

# The Debian package, built from a Release build of its own and checked as a
# technician would install it.
bash tests/packaging/technician.sh

bash fuzz/run.sh 30

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

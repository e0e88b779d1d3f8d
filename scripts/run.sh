#!/usr/bin/env bash
# Builds the tutor and its sample libraries, then runs it in its own folder,
# where the sample libraries lie.
# Usage: scripts/run.sh [program options]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERBANTO_BUILD_TESTS=OFF \
      -DVERBANTO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

exec "$build/bin/verbanto" "$@"

#!/usr/bin/env bash
# Builds the tutor and its sample libraries, then runs it.
# Usage: scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERBANTO_BUILD_TESTS=OFF \
      -DVERBANTO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

if [ -x "$build/bin/verbanto" ]; then
  exec "$build/bin/verbanto" "$@"
else
  for f in "$build"/bin/*.DAT; do "$build/bin/verbanto-lib" info "$f"; echo; done
fi

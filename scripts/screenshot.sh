#!/usr/bin/env bash
# Takes docs/screenshot.png: the main window under Xvfb with a sample library
# loaded and the Test menu open, showing the library's counts.
# Usage: scripts/screenshot.sh [LIBRARY]   (default: the Spanish sample library)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERBANTO_BUILD_TESTS=OFF \
      -DVERBANTO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null

library=$(readlink -f "${1:-$build/bin/SPANISH.DAT}")
if [ ! -f "$library" ]; then
  echo "No library at $library: build the sample libraries or name one." >&2
  exit 1
fi

source scripts/xvfb.sh
start_xvfb 1024x768x24

mkdir -p docs
"$build/bin/verbanto" --folder "$work" \
  --load "$library" --screenshot docs/screenshot.png
echo "Saved docs/screenshot.png"

#!/usr/bin/env bash
# Builds the Debian package verbanto_<version>_<arch>.deb from a Release build
# in its own folder, with Debian's hardening flags, and prints its path.
# Usage: scripts/package.sh [OUTPUT_DIR]   (default: build-package/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build-package
out=${1:-$build}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The flags a Debian build uses (fortify, stack protector, relro, bindnow),
# without -g: the package's programs are stripped.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g \
        DEB_LDFLAGS_MAINT_STRIP=-g dpkg-buildflags --export=sh)"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
      -DCMAKE_STRIP="$PWD/packaging/strip.sh" \
      -DVERBANTO_BUILD_TESTS=OFF -DVERBANTO_BUILD_BENCH=OFF -DVERBANTO_BUILD_FUZZ=OFF \
      "${launcher[@]}" >/dev/null
nice cmake --build "$build" -j2
rm -f "$out"/verbanto_*.deb
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/verbanto_*.deb

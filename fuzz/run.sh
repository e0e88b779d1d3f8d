#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for a given time.
#
# Usage: fuzz/run.sh SECONDS [TARGET...]
#   FUZZ_JOBS=2 runs two targets at a time (default 1); FUZZ_BUILD names
#   another build folder (default build-fuzz).
# The corpus of each target grows in build-fuzz/corpus/TARGET; crashing
# inputs land in build-fuzz/artifacts. Exits non-zero when a target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
jobs=${FUZZ_JOBS:-1}
build=${FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVERBANTO_BUILD_FUZZ=ON -DVERBANTO_BUILD_TESTS=OFF -DVERBANTO_BUILD_BENCH=OFF >/dev/null
mkdir -p "$build/logs"
# The build's messages are kept, and shown when it fails.
if ! cmake --build "$build" -j"$(nproc)" --target fuzz_all >"$build/logs/build.log" 2>&1; then
  tail -n 60 "$build/logs/build.log" >&2
  echo "fuzz/run.sh: the fuzz targets did not build" >&2
  exit 1
fi

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for t in "$build"/fuzz/fuzz_*; do
    name=$(basename "$t")
    [ -f "$t" ] && [ -x "$t" ] && [ "$name" != fuzz_make_seeds ] && targets+=("$name")
  done
fi

# Seeds: generated files, then the fixtures of the ordinary tests.
corpus=$build/corpus
mkdir -p "$corpus" "$build/artifacts" "$build/logs"
"$build/fuzz/fuzz_make_seeds" "$corpus"
seed() { # seed TARGET FILES...
  local t=$1
  shift
  mkdir -p "$corpus/$t"
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$corpus/$t/" || true; done
}
shopt -s nullglob nocaseglob
for d in tests/*/data; do
  seed fuzz_library_header "$d"/*.dat
  seed fuzz_loaders "$d"/*.dat
  seed fuzz_names "$d"/*names*
  seed fuzz_scores "$d"/*scores*
  seed fuzz_csv_import "$d"/*.csv
done
seed fuzz_csv_import data/samples/*/*.csv
# The sample libraries, where a build has made them.
for d in "$build" build build-asan; do
  seed fuzz_library_header "$d"/bin/*.dat
  seed fuzz_loaders "$d"/bin/*.dat
done
shopt -u nullglob nocaseglob

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local t=$1
  mkdir -p "$corpus/$t"
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -max_len=16384 \
    -dict=fuzz/verbanto.dict -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t-" "$corpus/$t" >"$build/logs/$t.log" 2>&1
}

summary() {
  local t=$1 status=$2 log=$build/logs/$1.log
  local execs cov ft corp
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  corp=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  printf '%-22s %s  executions %s  coverage %s edges  %s features  corpus %s inputs  (%ss)\n' \
    "$t" "$status" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$seconds"
}

failed=0
declare -A pids=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$t" &
  pids[$t]=$!
done
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    summary "$t" ok
  else
    summary "$t" FAILED
    failed=1
    grep -m3 -E 'ERROR|check failed|runtime error' "$build/logs/$t.log" || true
  fi
done
exit $failed

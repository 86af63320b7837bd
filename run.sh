#!/usr/bin/env bash
# Sets up the machine, builds the program and runs it.
#   ./run.sh          build (Release) and run the program
#   ./run.sh bench    build the benchmarks (Release) and run them all
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

JOBS=$(nproc)
if [[ "${1:-}" == "bench" ]]; then
  shift
  BUILD_DIR=build/bench
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DFARM_BUILD_TESTS=OFF -DFARM_BUILD_BENCH=ON >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS"
  for b in "$BUILD_DIR"/bench/bench_*; do
    [[ -x "$b" ]] || continue
    echo "== $(basename "$b")"
    "$b" "$@"
  done
  exit 0
fi

BUILD_DIR=build/release
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DFARM_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target farm
exec "$BUILD_DIR/bin/farm" "$@"

#!/usr/bin/env bash
# Sets up the machine, builds the Debug configuration with AddressSanitizer,
# UndefinedBehaviorSanitizer and -Werror, and runs every test. Ends with the
# time each phase took and the test summary.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

PHASES=()
phase() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  PHASES+=("$(printf '%-34s %5d s' "$name" $((SECONDS - start)))")
}
CTEST_LOG=$(mktemp)
report() {
  local rc=$?
  echo
  echo "== phase times =="
  local p
  for p in "${PHASES[@]}"; do echo "  $p"; done
  printf '  %-34s %5d s\n' "total" "$SECONDS"
  if [[ -s "$CTEST_LOG" ]]; then
    echo
    # The test summary closes the output.
    grep -E '^[0-9]+% tests passed|^Total Test time' "$CTEST_LOG" || true
  fi
  rm -f "$CTEST_LOG"
  exit "$rc"
}
trap report EXIT

phase "set-up (packages)" ./scripts/setup.sh
# shellcheck source=scripts/ccache-env.sh
source scripts/ccache-env.sh
if [[ ${#FARM_CCACHE_ARGS[@]} -gt 0 && "${FARM_CCACHE_ARGS[0]}" == -D* ]]; then
  ccache --zero-stats >/dev/null
fi

BUILD_DIR=${BUILD_DIR:-build/test}
JOBS=$(nproc)
configure() {
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug \
    -DFARM_SANITIZE=ON -DFARM_WERROR=ON -DFARM_BUILD_TESTS=ON "${FARM_CCACHE_ARGS[@]}" >/dev/null
}
phase "configure (ASan/UBSan)" configure
phase "build (ASan/UBSan)" cmake --build "$BUILD_DIR" -j "$JOBS"

export SDL_VIDEODRIVER=offscreen
# Mesa's software rasteriser starts one thread per core; LeakSanitizer's exit
# scan of a process with that many threads can crash on a large machine, so
# GL tests draw with two (the pixels are the same).
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0}

# The worker threads, once more under ThreadSanitizer (its own build).
phase "ThreadSanitizer (build + run)" ./scripts/tsan-check.sh

if [[ -x scripts/fuzz-replay.sh ]]; then
  phase "fuzz corpora (clang build + replay)" ./scripts/fuzz-replay.sh
fi

# The local game server's own tests.
phase "local game server tests" python3 -m unittest discover -s server -p 'test_*.py'

if [[ ${#FARM_CCACHE_ARGS[@]} -gt 0 && "${FARM_CCACHE_ARGS[0]}" == -D* ]]; then
  echo "compiler cache: $(ccache --print-stats 2>/dev/null | awk -F'\t' '
    $1=="direct_cache_hit"||$1=="preprocessed_cache_hit"{h+=$2}
    $1=="cache_miss"{m+=$2} END{printf "%d hits, %d misses", h, m}')"
fi

# The main test run goes last so that its summary closes the output.
run_ctest() {
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300 | tee "$CTEST_LOG"
  return "${PIPESTATUS[0]}"
}
phase "ctest" run_ctest

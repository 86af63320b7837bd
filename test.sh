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
# Mesa's software rasteriser starts one thread per core. With four or more,
# LeakSanitizer's exit scan crashes ("Tracer caught signal 11"): it walks the
# dynamic TLS of the main thread and meets an entry whose range is garbage
# (LSAN_OPTIONS=verbosity=1 shows "DTLS 15 at 0x...12c2-0x0018000023c4", the
# fault address is inside it). That is the sanitizer runtime's reading of
# glibc's TLS vector for the dlopen'ed Mesa and LLVM libraries, not our code;
# use_tls=0 avoids it but loses real roots and reports glibc's own dlopen
# blocks as leaks. Reproducer: LP_NUM_THREADS=8 build/test/tests/
# test_engine2d_sprites --gtest_filter=BatchNodeTest.SixteenBitIndexLimit.
# The entry depends on the process's layout: fewer threads make it rare, not
# impossible (one SDL hint more, set from the GL view, made one controls test
# hit it with two threads, and the game's UI tests hit it in one shard with
# two). So GL tests draw with no rasteriser threads of Mesa's own (the pixels
# are the same; the drawing is small), and tests/runtime/run_test.sh runs a
# program once more if the exit scan crashes all the same.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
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

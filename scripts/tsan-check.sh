#!/usr/bin/env bash
# Builds the HTTP client's tests with ThreadSanitizer in a build folder of its
# own and runs them. Any data race or other TSan report fails the run.
#
#   scripts/tsan-check.sh                     # build/tsan, every network test
#   scripts/tsan-check.sh --gtest_filter='*Shutdown*'
#
# TSAN_BUILD_DIR chooses the build folder, JOBS the build parallelism; extra
# arguments go to the test program.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR=${TSAN_BUILD_DIR:-$ROOT/build/tsan}
JOBS=${JOBS:-$(nproc)}
TARGET=test_extensions_network

cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug \
  -DFARM_TSAN=ON -DFARM_SANITIZE=OFF -DFARM_BUILD_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target "$TARGET"

export SDL_VIDEODRIVER=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"

BIN="$BUILD_DIR/tests/$TARGET"
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT

run() {
  set +e
  "$@" 2>&1 | tee "$LOG"
  local rc=${PIPESTATUS[0]}
  set -e
  return "$rc"
}

if run "$BIN" "$@"; then
  exit 0
else
  rc=$?
fi
# Kernels with a large mmap randomisation range break TSan's fixed memory
# layout before any test runs; such a start is retried without randomisation.
if grep -q "unexpected memory mapping" "$LOG" && command -v setarch >/dev/null; then
  echo "tsan-check: retrying without address-space randomisation" >&2
  run setarch "$(uname -m)" -R "$BIN" "$@"
  exit $?
fi
exit "$rc"

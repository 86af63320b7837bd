#!/usr/bin/env bash
# Sets up the machine, builds the Debug configuration with AddressSanitizer,
# UndefinedBehaviorSanitizer and -Werror, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

BUILD_DIR=${BUILD_DIR:-build/test}
JOBS=$(nproc)
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug \
  -DFARM_SANITIZE=ON -DFARM_WERROR=ON -DFARM_BUILD_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

export SDL_VIDEODRIVER=offscreen
# Mesa's software rasteriser starts one thread per core; LeakSanitizer's exit
# scan of a process with that many threads can crash on a large machine, so
# GL tests draw with two (the pixels are the same).
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}

# The HTTP client's worker thread, once more under ThreadSanitizer.
./scripts/tsan-check.sh

if [[ -x scripts/fuzz-replay.sh ]]; then
  ./scripts/fuzz-replay.sh
fi

# The local game server's own tests.
python3 -m unittest discover -s server -p 'test_*.py'

# The main test run goes last so that its summary closes the output.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300

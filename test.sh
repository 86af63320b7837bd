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
# hit it with two threads). So GL tests draw with two rasteriser threads (the
# pixels are the same).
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

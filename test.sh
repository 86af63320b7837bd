#!/usr/bin/env bash
# Sets up the machine, builds the Debug configuration with AddressSanitizer,
# UndefinedBehaviorSanitizer and -Werror, and runs every test. Ends with the
# time each phase took (wall clock and processor time), the slowest build
# targets and test programs, and the test summary.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

# Processor time (user + system, seconds) of this shell's finished children:
# what every command a phase ran cost, whatever the number of cores.
# child_cpu [PID] (default: this script's shell).
child_cpu() {
  local stat
  stat=$(</proc/"${1:-$$}"/stat)
  stat=${stat##*) }
  local -a f
  read -ra f <<<"$stat"
  # Fields 16 and 17 of the file (cutime, cstime), in clock ticks.
  echo $(((f[13] + f[14]) / $(getconf CLK_TCK)))
}
PHASES=()
# A phase's processor time is read in a subshell of its own: this shell's
# count also takes in the background phases whenever they end, which put the
# ThreadSanitizer run's time into the ctest line as well.
phase() {
  local name=$1
  shift
  local start=$SECONDS rc=0 cpu_file
  cpu_file=$(mktemp)
  (
    set +e
    "$@"
    r=$?
    child_cpu "$BASHPID" >"$cpu_file"
    exit "$r"
  ) || rc=$?
  PHASES+=("$(printf '%-34s %6d s %7d s' "$name" $((SECONDS - start)) "$(cat "$cpu_file")")")
  rm -f "$cpu_file"
  return "$rc"
}
CTEST_LOG=$(mktemp)
report() {
  local rc=$?
  echo
  echo "== phase times (wall clock, processor time of user + system) =="
  local p
  for p in "${PHASES[@]}"; do echo "  $p"; done
  printf '  %-34s %6d s %7d s\n' "total" "$SECONDS" "$(child_cpu)"
  # Where the time went, for whoever makes the run slower or faster next.
  local dirs=() d
  for d in "$BUILD_DIR" "$TSAN_BUILD_DIR"; do
    [[ -f "$d/.ninja_log" ]] && dirs+=("$d")
  done
  if ((${#dirs[@]} > 0)); then
    echo
    echo "== slowest build targets (compile and link steps, summed) =="
    python3 scripts/ci-times.py build --top 12 "${dirs[@]}" || true
  fi
  if [[ -s "$CTEST_LOG" ]]; then
    echo
    echo "== slowest test programs (their processes, summed) =="
    python3 scripts/ci-times.py tests --top 12 --build-dir "$BUILD_DIR" "$CTEST_LOG" || true
  fi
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
export TSAN_BUILD_DIR=${TSAN_BUILD_DIR:-$ROOT/build/tsan}
JOBS=$(nproc)
# Ninja (its log gives each step's time), unity batches of sources, line
# tables: see scripts/configure-test.sh.
configure() {
  ./scripts/configure-test.sh "$BUILD_DIR" >/dev/null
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

# The phases below need nothing from each other and leave cores idle on their
# own (tests wait for servers and sockets; a build has a serial tail), so
# they run side by side: the ThreadSanitizer build and run and the server's
# tests in the background, their output kept in a log that is shown when
# ctest is done (in full if they failed).
BG_DIR=$(mktemp -d)
# background_phase NAME LOG COMMAND...: the phase's table line goes to LOG.line
# and its exit status to LOG.rc.
background_phase() {
  local name=$1 log=$2
  shift 2
  (
    set +e
    start=$SECONDS
    me=$BASHPID
    "$@" >"$log" 2>&1
    rc=$?
    printf '%-34s %6d s %7d s' "$name" $((SECONDS - start)) "$(child_cpu "$me")" >"$log.line"
    echo "$rc" >"$log.rc"
  ) &
}
# The worker threads, once more under ThreadSanitizer (its own build, of the
# game sources the test build shows its programs link).
FARM_TEST_BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
export FARM_TEST_BUILD_DIR
background_phase "ThreadSanitizer (build + run) *" "$BG_DIR/tsan" ./scripts/tsan-check.sh
# The local game server's own tests.
background_phase "local game server tests *" "$BG_DIR/server" \
  python3 -m unittest discover -s server -p 'test_*.py'

# ctest starts the tests it measured as longest first (its cost file); a new
# build folder, as in a clean clone, has none and would start them in the
# order they are declared, the large game programs last, leaving a tail of
# them on few cores. The costs are kept beside the compiler cache (like it,
# outside the checkout) and a new build folder starts from them.
COSTS_DIR=${XDG_CACHE_HOME:-$HOME/.cache}/tillkeep
COSTS=$BUILD_DIR/Testing/Temporary/CTestCostData.txt
if [[ ! -s "$COSTS" && -s "$COSTS_DIR/ctest-costs.txt" ]]; then
  mkdir -p "$(dirname "$COSTS")"
  # The names and times only: the failures of another run are not this one's.
  sed '/^---$/q' "$COSTS_DIR/ctest-costs.txt" >"$COSTS"
fi
# ctest's summary closes the output.
run_ctest() {
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300 | tee "$CTEST_LOG"
  local rc=${PIPESTATUS[0]}
  if [[ -s "$COSTS" ]]; then
    # Through a file of its own: another checkout's run may write it too.
    mkdir -p "$COSTS_DIR" && cp "$COSTS" "$COSTS_DIR/ctest-costs.txt.$$" &&
      mv "$COSTS_DIR/ctest-costs.txt.$$" "$COSTS_DIR/ctest-costs.txt" || true
  fi
  return "$rc"
}
ctest_rc=0
phase "ctest *" run_ctest || ctest_rc=$?
wait
bg_failed=0
for job in tsan server; do
  log=$BG_DIR/$job
  rc=$(cat "$log.rc" 2>/dev/null || echo 1)
  echo
  if [[ "$rc" == 0 ]]; then
    echo "== $job: passed (last lines) =="
    tail -n 6 "$log"
  else
    echo "== $job: FAILED =="
    cat "$log"
    bg_failed=1
  fi
  [[ -f "$log.line" ]] && PHASES+=("$(cat "$log.line")")
done
rm -rf "$BG_DIR"
PHASES+=("(* these ran side by side)")

if [[ ${#FARM_CCACHE_ARGS[@]} -gt 0 && "${FARM_CCACHE_ARGS[0]}" == -D* ]]; then
  echo "compiler cache: $(ccache --print-stats 2>/dev/null | awk -F'\t' '
    $1=="direct_cache_hit"||$1=="preprocessed_cache_hit"{h+=$2}
    $1=="cache_miss"{m+=$2} END{printf "%d hits, %d misses", h, m}')"
fi
((ctest_rc == 0 && bg_failed == 0))

#!/usr/bin/env bash
# Fuzzes the readers.
#
#   scripts/fuzz.sh <target> [seconds] [libFuzzer args]   one target (default 300 s)
#   scripts/fuzz.sh all [seconds] [target...]             every target (or those
#                                                         named), each for the given
#                                                         time, FUZZ_PARALLEL at once
#   scripts/fuzz.sh list                                  names of the targets
#
# Targets are the folders of fuzz/corpus/ (sources in fuzz/). The build is the
# one of scripts/fuzz-replay.sh (build/fuzz, clang with ASan/UBSan). A run
# starts from the committed seeds in fuzz/corpus/<target>/ and keeps what it
# finds in build/fuzz/work/<target>/corpus (the committed seeds are never
# changed). Crashing inputs land in build/fuzz/work/<target>/artifacts/; to
# keep one as a regression seed, copy it (small) into fuzz/corpus/<target>/
# once fixed.
#
# "all" runs each target on one core, FUZZ_PARALLEL (default 2) at a time,
# stops a target early after FUZZ_RUNS runs (default 10000000; 0: no limit),
# and ends with a table of runs, speed and findings per target (also in
# build/fuzz/work/summary.txt). Logs: build/fuzz/work/<target>/fuzz.log.
# Memory: FUZZ_RSS_LIMIT_MB (default 2048) per target, also the largest
# single allocation allowed. FUZZ_NO_BUILD=1 uses the programs already in
# $FUZZ_BUILD_DIR/fuzz/ as they are.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${FUZZ_BUILD_DIR:-build/fuzz}
RSS_LIMIT_MB=${FUZZ_RSS_LIMIT_MB:-2048}
target=${1:-}
if [[ -z "$target" || "$target" == "-h" || "$target" == "--help" ]]; then
  sed -n '2,26p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
if [[ "$target" == "list" ]]; then
  ls fuzz/corpus
  exit 0
fi
seconds=${2:-300}
shift $(($# >= 2 ? 2 : 1))

configure() {
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug \
    -DFARM_SANITIZE=ON -DFARM_WERROR=OFF -DFARM_BUILD_TESTS=OFF -DFARM_BUILD_FUZZ=ON >/dev/null
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Leaks inside system libraries are not ours: a target with a GL view ends
# with fontconfig's few blocks still held.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}

# One target for `seconds`, stopping early after `runs` runs (0: no limit).
run_target() {
  local t=$1 secs=$2 runs=$3
  shift 3
  local work="$BUILD_DIR/work/$t"
  mkdir -p "$work/corpus" "$work/artifacts"
  # A target still running well past its time is killed: a GL target whose
  # leak check never came back (its threads left stopped) held a slot of
  # "all" for good.
  timeout --kill-after=60 $((secs + 600)) \
    "$BUILD_DIR/fuzz/$t" -max_total_time="$secs" -runs="${runs:--1}" \
      -rss_limit_mb="$RSS_LIMIT_MB" -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "fuzz/corpus/$t"
}

if [[ "$target" != "all" ]]; then
  if [[ ! -d "fuzz/corpus/$target" ]]; then
    echo "fuzz: unknown target $target (try: scripts/fuzz.sh list)" >&2
    exit 2
  fi
  configure
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$target" >/dev/null
  run_target "$target" "$seconds" -1 "$@"
  exit $?
fi

# --- every target ---------------------------------------------------------
parallel=${FUZZ_PARALLEL:-2}
max_runs=${FUZZ_RUNS:-10000000}
((max_runs > 0)) || max_runs=-1
targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets < <(ls fuzz/corpus)
fi

[[ -n "${FUZZ_NO_BUILD:-}" ]] || configure
built=()
for t in "${targets[@]}"; do
  if [[ -n "${FUZZ_NO_BUILD:-}" ]]; then
    [[ -x "$BUILD_DIR/fuzz/$t" ]] && built+=("$t") || echo "fuzz: no $BUILD_DIR/fuzz/$t; skipped" >&2
  elif cmake --build "$BUILD_DIR" -j "$parallel" --target "$t" >"$BUILD_DIR/build-$t.log" 2>&1; then
    built+=("$t")
  else
    echo "fuzz: $t does not build (log: $BUILD_DIR/build-$t.log); skipped" >&2
  fi
done

echo "fuzz: ${#built[@]} targets, ${seconds} s each (at most $max_runs runs), $parallel at a time"
running=0
for t in "${built[@]}"; do
  while ((running >= parallel)); do
    wait -n || true
    running=$((running - 1))
  done
  mkdir -p "$BUILD_DIR/work/$t"
  (
    start=$SECONDS
    run_target "$t" "$seconds" "$max_runs" >"$BUILD_DIR/work/$t/fuzz.log" 2>&1 || true
    echo $((SECONDS - start)) >"$BUILD_DIR/work/$t/seconds"
  ) &
  running=$((running + 1))
done
wait || true

summary="$BUILD_DIR/work/summary.txt"
{
  printf '%-18s %12s %10s %8s %9s  %s\n' target runs exec/s seconds findings status
  for t in "${built[@]}"; do
    log="$BUILD_DIR/work/$t/fuzz.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | awk '{print $2}')
    secs=$(cat "$BUILD_DIR/work/$t/seconds" 2>/dev/null || true)
    speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -1 | awk '{print $2}')
    findings=$(find "$BUILD_DIR/work/$t/artifacts" -type f 2>/dev/null | wc -l)
    status=ok
    if grep -q -E '^==[0-9]+== ?ERROR|^SUMMARY: (libFuzzer|AddressSanitizer|UndefinedBehaviorSanitizer)|runtime error' "$log"; then
      status="FINDING (see $log)"
    fi
    printf '%-18s %12s %10s %8s %9s  %s\n' "$t" "${runs:-?}" "${speed:-?}" "${secs:-?}" "$findings" "$status"
  done
} | tee "$summary"
if grep -q FINDING "$summary"; then
  exit 1
fi

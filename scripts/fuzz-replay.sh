#!/usr/bin/env bash
# Builds the libFuzzer targets of the binary readers (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer, in build/fuzz) and runs each target once
# over its committed seed corpus in fuzz/corpus/<target>/. No fuzzing happens
# here: it is a quick regression check that fails on any crash, leak or
# sanitizer report. For real fuzzing use scripts/fuzz.sh. (./test.sh replays
# the corpora from its own build instead: the fuzz_replay_* tests.)
#
# Each target runs under a 512 MB memory limit (FUZZ_RSS_LIMIT_MB), which is
# also the largest single allocation allowed.
#
# Environment: FUZZ_BUILD_DIR (default build/fuzz), FUZZ_JOBS (default nproc).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${FUZZ_BUILD_DIR:-build/fuzz}
JOBS=${FUZZ_JOBS:-$(nproc)}
RSS_LIMIT_MB=${FUZZ_RSS_LIMIT_MB:-512}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz-replay: clang++ not found (scripts/setup.sh installs it)" >&2
  exit 1
fi

# shellcheck source=ccache-env.sh
source scripts/ccache-env.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug \
  -DFARM_SANITIZE=ON -DFARM_WERROR=OFF -DFARM_BUILD_TESTS=OFF -DFARM_BUILD_FUZZ=ON \
  "${FARM_CCACHE_ARGS[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target fuzz_all >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Leaks inside system libraries are not ours: a target with a GL view ends
# with fontconfig's few blocks still held.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}

failed=0
count=0
for dir in fuzz/corpus/*/; do
  target=$(basename "$dir")
  exe="$BUILD_DIR/fuzz/$target"
  if [[ ! -x "$exe" ]]; then
    echo "fuzz-replay: no target $target for $dir" >&2
    failed=1
    continue
  fi
  mapfile -t seeds < <(find "$dir" -type f | sort)
  if ((${#seeds[@]} == 0)); then
    continue
  fi
  log="$BUILD_DIR/replay-$target.log"
  # 512 MB of memory, and no single allocation above it (libFuzzer's
  # malloc limit follows the RSS limit): a seed that makes a decoder claim
  # gigabytes, like fuzz_png/chunk_length_oom.png without the decoder's
  # limits, fails here.
  if "$exe" -rss_limit_mb="$RSS_LIMIT_MB" -timeout=20 "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz-replay: $target: ${#seeds[@]} seeds ok"
    count=$((count + ${#seeds[@]}))
  else
    echo "fuzz-replay: $target FAILED (log: $log)" >&2
    tail -n 40 "$log" >&2
    failed=1
  fi
done

if ((failed)); then
  exit 1
fi
echo "fuzz-replay: $count seeds replayed without a crash"

#!/usr/bin/env bash
# Builds the tests of the engine's worker threads with ThreadSanitizer in a
# build folder of its own and runs them: the HTTP client (every network test),
# the asynchronous texture loader (the texture cache's async and purge tests),
# the game's HTTP worker and its notification queue. Any data race or other
# TSan report fails the run.
#
#   scripts/tsan-check.sh                     # build/tsan, every program
#   scripts/tsan-check.sh --gtest_filter='*Shutdown*'   # HTTP client only,
#                                                       # with this filter
#
# TSAN_BUILD_DIR chooses the build folder, JOBS the build parallelism; extra
# arguments go to the HTTP client's test program (and then only it runs).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR=${TSAN_BUILD_DIR:-$ROOT/build/tsan}
JOBS=${JOBS:-$(nproc)}
NETWORK=test_extensions_network
TEXTURES=test_engine2d_textures
TEXTURE_FILTER='*Async*:*Purging*'
# The game's own threads: its HTTP worker against the local game server, and
# the notification queue posted to from four threads.
GAME_NET=test_game_net
GAME_NET_FILTER='*HttpClientTest*:ControllerTest.*:EndToEndTest.*'
GAME_EXT=test_game_ext
GAME_EXT_FILTER='QueueTest.*'

targets=("$NETWORK")
(($# > 0)) || targets+=("$TEXTURES" "$GAME_NET" "$GAME_EXT")

# shellcheck source=ccache-env.sh
source "$ROOT/scripts/ccache-env.sh"
# Ninja for a new build folder; shared libraries, so that each program's
# link is only its own objects; line tables for debug information (reports
# keep their files and lines). As scripts/configure-test.sh.
generator=()
if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
# The game's programs link a part of the game library and of its test kit
# only. When the caller names a test build that has just built them
# (FARM_TEST_BUILD_DIR: test.sh does, after its build), that build's objects
# tell which part (scripts/tsan-sources.py), and only that is built here;
# otherwise the whole library. A stale folder could leave out a source that is needed now: the
# link then fails, it never passes wrongly.
game_sources=-DFARM_GAME_SOURCES_FILE=
if (($# == 0)) && [[ -n "${FARM_TEST_BUILD_DIR:-}" ]]; then
  mkdir -p "$BUILD_DIR"
  list=$BUILD_DIR/game-sources.txt
  if python3 "$ROOT/scripts/tsan-sources.py" "$FARM_TEST_BUILD_DIR" "$GAME_NET" "$GAME_EXT" \
    >"$list.new"; then
    # Unchanged, the file leaves the configuration as it was.
    cmp -s "$list.new" "$list" || mv "$list.new" "$list"
    rm -f "$list.new"
    game_sources=-DFARM_GAME_SOURCES_FILE=$list
  fi
fi
[[ "$game_sources" == *= ]] && echo "tsan-check: building the whole game library" >&2
# No precompiled headers here: this build then also shows that the engine,
# its extensions and these game sources include what they use (the test
# build's precompiled headers would hide a missing include). The game's
# sources and the test programs are compiled in unity batches, as in the test
# build (FARM_UNITY=OFF compiles each on its own): a batch parses the headers
# its sources share once, which more than halves this build's processor time;
# a source's missing include then shows unless a batch-mate before it
# includes that header.
cmake "${generator[@]}" -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug \
  -DFARM_TSAN=ON -DFARM_SANITIZE=OFF -DFARM_BUILD_TESTS=ON -DFARM_SHARED_LIBS=OFF -DFARM_UNITY="${FARM_UNITY:-ON}" \
  -DFARM_PCH=OFF -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 "$game_sources" \
  "${FARM_CCACHE_ARGS[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"

export SDL_VIDEODRIVER=offscreen
# "python3" in a test's shell command: the interpreter the build found, not a
# version manager's script (see tests/paths/CMakeLists.txt).
export PATH="$BUILD_DIR/tests/python3-bin:$PATH"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"

LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT

run() {
  set +e
  "$@" 2>&1 | tee "$LOG"
  local rc=${PIPESTATUS[0]}
  set -e
  return "$rc"
}

# Kernels with a large mmap randomisation range break TSan's fixed memory
# layout before any test runs; such a start is retried without randomisation.
run_checked() {
  if run "$@"; then
    return 0
  else
    local rc=$?
    if grep -q "unexpected memory mapping" "$LOG" && command -v setarch >/dev/null; then
      echo "tsan-check: retrying without address-space randomisation" >&2
      run setarch "$(uname -m)" -R "$@"
      return $?
    fi
    return "$rc"
  fi
}

run_checked "$BUILD_DIR/tests/$NETWORK" "$@"
if (($# == 0)); then
  # The texture tests draw through Mesa, whose own threads TSan cannot see
  # into; only the engine's loader tests run here.
  run_checked "$BUILD_DIR/tests/$TEXTURES" --gtest_filter="$TEXTURE_FILTER"
  run_checked "$BUILD_DIR/tests/$GAME_NET" --gtest_filter="$GAME_NET_FILTER"
  run_checked "$BUILD_DIR/tests/$GAME_EXT" --gtest_filter="$GAME_EXT_FILTER"
fi

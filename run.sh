#!/usr/bin/env bash
# Sets up the machine, builds the program and runs it.
#   ./run.sh          build (Release) and play: the local game server starts on
#                     a free 127.0.0.1 port, the game plays against it, and the
#                     server stops when the game quits
#   ./run.sh --server http://HOST:PORT
#                     play against another game server (https unless it is
#                     on this machine)
#   ./run.sh --player UID
#                     while ./run.sh plays: a second game on this machine
#                     against the same local server, as the player of store
#                     user id UID (the developer panel's "Second player"
#                     makes a befriended one, "friend-of-<game user id>")
#   ./run.sh --size WxH [...]
#                     any of the above with the game's window W by H pixels
#                     (e.g. 1136x640 or 960x640; default 1024x768)
#   ./run.sh demo     build (Release) and run the engine demo menu
#   ./run.sh bench    build the benchmarks (Release) and run them all
#   ./run.sh server   run the local game server alone (server/farmserver.py)
set -euo pipefail
cd "$(dirname "$0")"
SIZE_ARGS=()
if [[ "${1:-}" == "--size" ]]; then
  [[ $# -ge 2 ]] || { echo "usage: ./run.sh --size WxH [...]" >&2; exit 2; }
  SIZE_ARGS=(--size "$2")
  shift 2
fi
./scripts/setup.sh

# The request signing salt lives outside the program, in the game's writable
# directory; the game and the local game server read the same file.
DATA_DIR=${FARM_WRITABLE_PATH:-}
if [[ -z "$DATA_DIR" ]]; then
  DATA_HOME=${XDG_DATA_HOME:-}
  [[ "$DATA_HOME" == /* ]] || DATA_HOME="$HOME/.local/share"
  DATA_DIR="$DATA_HOME/tillkeep-farm"
fi
if [[ ! -s "$DATA_DIR/signing.key" ]]; then
  mkdir -p "$DATA_DIR"
  (umask 077 && python3 -c 'import secrets, string
print("".join(secrets.choice(string.ascii_letters + string.digits) for _ in range(20)))' \
    >"$DATA_DIR/signing.key")
fi
# The statistics salt (12 characters) in the same way, for the log lines'
# time token.
if [[ ! -s "$DATA_DIR/stats.key" ]]; then
  mkdir -p "$DATA_DIR"
  (umask 077 && python3 -c 'import secrets, string
print("".join(secrets.choice(string.ascii_letters + string.digits) for _ in range(12)))' \
    >"$DATA_DIR/stats.key")
fi
if [[ "${1:-}" == "server" ]]; then
  shift
  exec python3 server/farmserver.py --data-dir "$DATA_DIR" "$@"
fi

# FARM_JOBS limits the parallel compile jobs (all cores by default).
JOBS=${FARM_JOBS:-$(nproc)}
# shellcheck source=scripts/ccache-env.sh
source scripts/ccache-env.sh
if [[ "${1:-}" == "bench" ]]; then
  shift
  BUILD_DIR=build/bench
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DFARM_BUILD_TESTS=OFF -DFARM_BUILD_BENCH=ON \
    "${FARM_CCACHE_ARGS[@]}" >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS"
  for b in "$BUILD_DIR"/bench/bench_*; do
    [[ -x "$b" ]] || continue
    echo "== $(basename "$b")"
    "$b" "$@"
  done
  exit 0
fi

BUILD_DIR=build/release
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DFARM_BUILD_TESTS=OFF \
  "${FARM_CCACHE_ARGS[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target farm
FARM="$PWD/$BUILD_DIR/bin/farm"
if [[ "${1:-}" == "demo" ]]; then
  shift
  exec "$FARM" demo "$@"
fi
if [[ "${1:-}" == "--player" ]]; then
  [[ $# -eq 2 ]] || { echo "usage: ./run.sh --player UID" >&2; exit 2; }
  [[ -s "$DATA_DIR/server.port" ]] || { echo "no local game server: start ./run.sh first" >&2; exit 1; }
  FARM_WRITABLE_PATH="$DATA_DIR" exec "$FARM" --server "http://127.0.0.1:$(cat "$DATA_DIR/server.port")" \
    --player "$2" "${SIZE_ARGS[@]}"
fi
if [[ "${1:-}" == "--server" ]]; then
  [[ $# -eq 2 ]] || { echo "usage: ./run.sh --server http://HOST:PORT" >&2; exit 2; }
  FARM_WRITABLE_PATH="$DATA_DIR" exec "$FARM" --server "$2" "${SIZE_ARGS[@]}"
fi
[[ $# -eq 0 ]] || { echo "usage: ./run.sh [--size WxH] [demo | bench | server | --server URL | --player UID]" >&2; exit 2; }
exec ./scripts/play-local.sh "$FARM" "$DATA_DIR" "${SIZE_ARGS[@]}"

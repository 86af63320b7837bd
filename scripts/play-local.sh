#!/usr/bin/env bash
# Plays the game against the local game server: starts the server on a free
# 127.0.0.1 port with its farm in DATA_DIR, runs the game against it and stops
# the server when the game ends. The game's exit status is the script's.
#   scripts/play-local.sh FARM_PROGRAM DATA_DIR [GAME_ARGS...]
set -uo pipefail
FARM=$1
DATA_DIR=$2
shift 2
ROOT=$(cd "$(dirname "$0")/.." && pwd)

PORT_FILE=$(mktemp)
rm -f "$PORT_FILE"
# --control: the developer panel's tools (a second player, letters, levels,
# events, a monkey, mushroom trees) go through the loopback control requests. --newbie-tutorial: a device id the
# server has not seen gets the tutorial's farm and starts the newbie tutorial.
python3 "$ROOT/server/farmserver.py" --data-dir "$DATA_DIR" --port 0 --port-file "$PORT_FILE" --control \
  --newbie-tutorial \
  >>"$DATA_DIR/server.log" 2>&1 &
SERVER=$!
stop_server() {
  kill "$SERVER" 2>/dev/null && wait "$SERVER" 2>/dev/null
  rm -f "$PORT_FILE" "$DATA_DIR/server.port"
}
trap stop_server EXIT

# The server writes its port once it listens.
for _ in $(seq 1 100); do
  [[ -s "$PORT_FILE" ]] && break
  if ! kill -0 "$SERVER" 2>/dev/null; then
    echo "the local game server did not start; see $DATA_DIR/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ ! -s "$PORT_FILE" ]]; then
  echo "the local game server did not report its port; see $DATA_DIR/server.log" >&2
  exit 1
fi
PORT=$(cat "$PORT_FILE")
# A second game on this machine (./run.sh --player UID) finds the server here.
echo "$PORT" >"$DATA_DIR/server.port"
echo "local game server on http://127.0.0.1:$PORT (log: $DATA_DIR/server.log)"
FARM_WRITABLE_PATH="$DATA_DIR" "$FARM" --server "http://127.0.0.1:$PORT" "$@"

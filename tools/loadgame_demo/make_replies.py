#!/usr/bin/env python3
"""Writes the login replies the load-game demo and its golden tests read.

Each reply is what the local game server (server/farmserver.py) answers a
new player's "LoginNew" at a fixed time: the server's own code builds it
from a seed farm, so the client and the server agree on the reply by
construction. Only the random login code is fixed (to 1) so that the files
are reproducible.

  make_replies.py [--check]   # --check: fail when a file is out of date

  loginnew_min.json   from server/seed_farm.json (the farm of every new player)
  loginnew_full.json  from tools/loadgame_demo/full_farm.json (every key the
                      session reads)
"""

import argparse
import json
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "server"))

import farmserver  # noqa: E402
from farmsrv import commands, rules, social  # noqa: E402

NOW = 2000000000
UID = "dev:demo-player"
OUT_DIR = os.path.join(ROOT, "tests", "data", "game")
REPLIES = (
    ("loginnew_min.json", os.path.join(ROOT, "server", "seed_farm.json")),
    ("loginnew_full.json", os.path.join(HERE, "full_farm.json")),
)


def reply_of(seed_path):
    with tempfile.TemporaryDirectory() as tmp:
        store = farmserver.FarmStore(os.path.join(tmp, farmserver.DB_FILE_NAME), seed_path)
        social.ensure_schema(store)  # as the server does when it starts
        game = farmserver.Game(store, rules.load(), farmserver.GameClock(0))
        state = farmserver.State(store, {"uid": UID}, None)
        with store.transaction():
            item = game.run_one(state, "LoginNew", farmserver.JsonObject([]),
                                commands.handler("LoginNew"), NOW)
        store.db.close()
    if item.get("status") != 1:
        raise SystemExit("the server refused the login: %r" % item)
    data = item["data"]
    data["login"]["authcode"] = "1"
    return json.dumps(data, indent=1, ensure_ascii=False) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args(argv)
    stale = []
    for name, seed in REPLIES:
        text = reply_of(seed)
        path = os.path.join(OUT_DIR, name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date (run tools/loadgame_demo/make_replies.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The local game server of TillKeep Farm.

Speaks the game's command protocol on 127.0.0.1 only:

  * every request body is one signed envelope (JSON); the server checks the
    auth key with the salt of the key file (the same file the game reads) and
    refuses a body whose key does not match;
  * commands other than "LoginNew" must carry the "gameuid" and "authcode" the
    last login handed out, else the reply asks for a new login (code 29);
  * a body that arrives again byte for byte (the game resends bodies on
    purpose) is answered with the reply it got the first time, without
    running its commands twice;
  * each player's farm lives in an SQLite database in the data directory,
    created from a readable seed file on first start; every command is
    recorded in the table command_log;
  * an unknown command gets a failure item with code 9001.

Script mode (for tests): --script FILE holds a JSON list of canned replies
("@PORT@" in it stands for the server's port), one per request in arrival order, each {"status": 200, "body": "<text>"} or
{"json": {...}}, optionally with "delay" (seconds) or "close": true (the
connection is closed without a reply). When the list is used up the server
answers normally. --capture FILE appends one JSON line per request (method,
target, headers, body, connection number, whether the envelope verified).

Faults (--fault KIND[:key=value,...], repeatable) and, with --control, the
loopback control requests /control/faults and /control/clock (moving the game
clock forward) are described in farmsrv/faults.py and farmsrv/clock.py.

  python3 server/farmserver.py [--data-dir DIR] [--port N] [--port-file F]
  python3 server/farmserver.py verify --key FILE BODIES   (one body a line)
  python3 server/farmserver.py control --port N clock advance SECONDS

The server itself is the package farmsrv/ next to this file (see README.md);
this file is its entry point and keeps the names tests import.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from farmsrv.clock import GameClock  # noqa: E402,F401
from farmsrv.faults import Fault, FaultPlan  # noqa: E402,F401
from farmsrv.game import Game, State  # noqa: E402,F401
from farmsrv.main import main  # noqa: E402
from farmsrv.protocol import (  # noqa: E402,F401
    AUTHKEY_PATTERN, CODE_BAD_ENVELOPE, CODE_BAD_PARAMS, CODE_BAD_SIGNATURE, CODE_RELOGIN,
    CODE_SERVER_FAULT, CODE_STALE_ENVELOPE, CODE_UNKNOWN_COMMAND, ENVELOPE_KEYS, MAX_DEPTH,
    TIME_WINDOW, EnvelopeError, JsonObject, RawNumber, ReplayCache, SaltError, auth_key,
    build_envelope, commands_of, flatten, parse_json, read_salt, to_plain, value_text,
    verify_envelope, write_json)
from farmsrv.store import FarmStore, resolve_times  # noqa: E402,F401
from farmsrv.web import (  # noqa: E402,F401
    DB_FILE_NAME, HOST, KEY_FILE_NAME, MAX_BODY, MAX_UPLOAD_FILE, SEED_FILE, SOCKET_TIMEOUT,
    FarmHandler, FarmServer, default_data_dir, make_server)

if __name__ == "__main__":
    sys.exit(main())

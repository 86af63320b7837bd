"""The social network the game's social-network layer talks to, a service of
this server under /sns/.

Accounts: every player of the server gets a social account the first time it
logs in to the network (its id is 5000000000 + the game user id, its name the
player's display name); accounts of people who do not play are made by the
control request POST /control/snsfriend and are friends of one player's
account. A player's friends on the network who play are the server players it
is befriended with that have an account; those who do not play are the
accounts made for it.

Every request but the picture is a POST of a JSON object carrying the
session of the game ("gameuid" and "authcode", as the login handed them out);
a request without a valid session is answered 401 and changes nothing. The
session's code is never logged or echoed.

  POST /sns/state       -> {"loggedIn", "id", "name"}
  POST /sns/login       -> logs in (makes the account) -> as state
  POST /sns/logout      -> {"loggedIn": false}
  POST /sns/friends     {"kind": "app" | "noapp"} -> {"id", "name",
                        "friends": [{"id", "name", "gameuid"?}]} (403 when
                        not logged in)
  POST /sns/apprequest  {"ids": [...], "message"} -> {"sent": n}; only to the
                        account's friends
  POST /sns/story       {"name", "caption", "description", "link",
                        "picture", "tag"} -> {"posted": id}
  GET  /sns/picture/<id> -> a generated 50x50 PNG of the account (404 for
                        an unknown id)
"""

import hmac
import json
import re
import struct
import zlib

PLAYER_BASE = 5000000000
OTHER_BASE = 6000000000
MAX_TEXT = 512
MAX_IDS = 200
_ID = re.compile(r"[0-9]{1,15}")

SCHEMA = """
    CREATE TABLE IF NOT EXISTS sns_accounts (
      snsid TEXT PRIMARY KEY,
      name TEXT NOT NULL,
      gameuid INTEGER UNIQUE,
      owner INTEGER);
    CREATE TABLE IF NOT EXISTS sns_sessions (
      gameuid INTEGER PRIMARY KEY,
      logged_in INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS sns_requests (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      at INTEGER NOT NULL,
      sender TEXT NOT NULL,
      receiver TEXT NOT NULL,
      message TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS sns_stories (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      at INTEGER NOT NULL,
      author TEXT NOT NULL,
      story TEXT NOT NULL);
"""


class SocialError(Exception):
    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message


def ensure_schema(store):
    with store.lock:
        store.db.executescript(SCHEMA)


def player_snsid(gameuid):
    return str(PLAYER_BASE + int(gameuid))


def display_name(player):
    name = str(player["login"].get("displayname") or "")
    return name if name and name.lower() != "null" else "Farmer %s" % player["gameuid"]


def account_of(store, gameuid):
    """(snsid, name) of a player's account, or None before its first login."""
    row = store.db.execute("SELECT snsid, name FROM sns_accounts WHERE gameuid = ?",
                           (int(gameuid),)).fetchone()
    return (row[0], row[1]) if row else None


def is_logged_in(store, gameuid):
    row = store.db.execute("SELECT logged_in FROM sns_sessions WHERE gameuid = ?",
                           (int(gameuid),)).fetchone()
    return bool(row and row[0])


def make_account(store, player):
    """The player's account, made (or renamed after the player) now."""
    snsid = player_snsid(player["gameuid"])
    store.db.execute("INSERT INTO sns_accounts (snsid, name, gameuid, owner) VALUES (?, ?, ?, NULL) "
                     "ON CONFLICT(snsid) DO UPDATE SET name = excluded.name",
                     (snsid, display_name(player), int(player["gameuid"])))
    return snsid, display_name(player)


def make_outsider(store, gameuid, name):
    """An account of someone who does not play, a friend of the player's
    account; its id."""
    row = store.db.execute("SELECT COUNT(*) FROM sns_accounts WHERE gameuid IS NULL").fetchone()
    snsid = str(OTHER_BASE + 1 + int(row[0]))
    store.db.execute("INSERT INTO sns_accounts (snsid, name, gameuid, owner) VALUES (?, ?, NULL, ?)",
                     (snsid, name, int(gameuid)))
    return snsid


def playing_friends(store, gameuid):
    """[(snsid, name, gameuid)] of the befriended players with an account."""
    result = []
    for friend in store.friend_gameuids(gameuid):
        account = account_of(store, friend)
        if account is not None:
            result.append((account[0], account[1], friend))
    return result


def other_friends(store, gameuid):
    return [(r[0], r[1], None) for r in store.db.execute(
        "SELECT snsid, name FROM sns_accounts WHERE owner = ? ORDER BY snsid", (int(gameuid),))]


def friend_snsids(store, gameuid):
    return {f[0] for f in playing_friends(store, gameuid) + other_friends(store, gameuid)}


def bound_account_check(store, gameuid, snsid):
    """Whether `snsid` is the account the player is logged in with now (the
    proof a binding needs: the id alone is no proof)."""
    account = account_of(store, gameuid)
    return account is not None and is_logged_in(store, gameuid) and account[0] == snsid


# -- HTTP --------------------------------------------------------------------------------

def _text(command, key, default=""):
    value = command.get(key, default)
    if not isinstance(value, str) or len(value) > MAX_TEXT:
        raise SocialError(400, "%s is a text of at most %d characters" % (key, MAX_TEXT))
    return value


def _session(store, command):
    gameuid = str(command.get("gameuid", ""))
    authcode = str(command.get("authcode", ""))
    if not re.fullmatch(r"[0-9]{1,18}", gameuid) or not re.fullmatch(r"[0-9]{1,12}", authcode):
        raise SocialError(401, "no session")
    player = store.player_by_gameuid(int(gameuid))
    if player is None or not player["authcode"] or not hmac.compare_digest(
            str(player["authcode"]), authcode):
        raise SocialError(401, "no session")
    return player


def _state(store, player):
    account = account_of(store, player["gameuid"])
    if account is None or not is_logged_in(store, player["gameuid"]):
        return {"loggedIn": False, "id": "", "name": ""}
    return {"loggedIn": True, "id": account[0], "name": account[1]}


def redacted(body):
    """The body as the request capture keeps it: the session's code left out."""
    try:
        command = json.loads(body.decode("utf-8"))
    except (UnicodeDecodeError, ValueError):
        return "<not JSON>"
    if isinstance(command, dict) and "authcode" in command:
        command["authcode"] = "***"
    return json.dumps(command)


def handle_post(server, path, body):
    """(status, JSON reply bytes) of a POST under /sns/."""
    try:
        try:
            command = json.loads(body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            raise SocialError(400, "the body is not JSON")
        if not isinstance(command, dict):
            raise SocialError(400, "the body is not a JSON object")
        store = server.store
        now = server.clock.now()
        with store.transaction():
            player = _session(store, command)
            gameuid = int(player["gameuid"])
            if path == "/sns/state":
                reply = _state(store, player)
            elif path == "/sns/login":
                make_account(store, player)
                store.db.execute("INSERT OR REPLACE INTO sns_sessions (gameuid, logged_in) "
                                 "VALUES (?, 1)", (gameuid,))
                reply = _state(store, player)
            elif path == "/sns/logout":
                store.db.execute("INSERT OR REPLACE INTO sns_sessions (gameuid, logged_in) "
                                 "VALUES (?, 0)", (gameuid,))
                reply = {"loggedIn": False}
            else:
                state = _state(store, player)
                if not state["loggedIn"]:
                    raise SocialError(403, "not logged in to the social network")
                reply = _logged_in(store, path, command, state, gameuid, now)
        return 200, json.dumps(reply).encode("utf-8")
    except SocialError as e:
        return e.status, json.dumps({"error": e.message}).encode("utf-8")


def _logged_in(store, path, command, state, gameuid, now):
    if path == "/sns/friends":
        kind = command.get("kind")
        if kind == "app":
            friends = playing_friends(store, gameuid)
        elif kind == "noapp":
            friends = other_friends(store, gameuid)
        else:
            raise SocialError(400, "kind is app or noapp")
        listed = []
        for snsid, name, friend in friends:
            entry = {"id": snsid, "name": name}
            if friend is not None:
                entry["gameuid"] = str(friend)
            listed.append(entry)
        return {"id": state["id"], "name": state["name"], "friends": listed}
    if path == "/sns/apprequest":
        ids = command.get("ids")
        message = _text(command, "message")
        if not isinstance(ids, list) or not ids or len(ids) > MAX_IDS or not all(
                isinstance(i, str) and _ID.fullmatch(i) for i in ids):
            raise SocialError(400, "ids is a list of 1 to %d account ids" % MAX_IDS)
        mine = friend_snsids(store, gameuid)
        strangers = [i for i in ids if i not in mine]
        if strangers:
            raise SocialError(403, "requests go to friends only")
        for receiver in dict.fromkeys(ids):
            store.db.execute("INSERT INTO sns_requests (at, sender, receiver, message) "
                             "VALUES (?, ?, ?, ?)", (now, state["id"], receiver, message))
        return {"sent": len(dict.fromkeys(ids))}
    if path == "/sns/story":
        story = {k: _text(command, k) for k in ("name", "caption", "description", "link",
                                                "picture", "tag")}
        cur = store.db.execute("INSERT INTO sns_stories (at, author, story) VALUES (?, ?, ?)",
                               (now, state["id"], json.dumps(story)))
        return {"posted": cur.lastrowid}
    raise SocialError(404, "no such social request")


def handle_control(server, command):
    """POST /control/snsfriend {"gameuid", "name"?}: an account of someone who
    does not play, a friend of the player's account; GET tells what it takes."""
    if command is None:
        return {"takes": ["gameuid", "name"]}
    name = command.get("name", "Pen Friend")
    if not isinstance(name, str) or not 0 < len(name) <= 32:
        raise ValueError("name is a text of 1 to 32 characters")
    store = server.store
    with store.transaction():
        player = store.player_by_gameuid(command.get("gameuid"))
        if player is None:
            raise ValueError("no such player")
        snsid = make_outsider(store, player["gameuid"], name)
    return {"id": snsid, "name": name}


def requests_to(store, snsid):
    """The app requests an account received, oldest first (for tests)."""
    return [{"from": r[0], "message": r[1]} for r in store.db.execute(
        "SELECT sender, message FROM sns_requests WHERE receiver = ? ORDER BY id", (snsid,))]


def stories_of(store, snsid):
    return [json.loads(r[0]) for r in store.db.execute(
        "SELECT story FROM sns_stories WHERE author = ? ORDER BY id", (snsid,))]


# -- pictures ----------------------------------------------------------------------------

def handle_picture(server, path):
    """(status, body, content type) of GET /sns/picture/<id>."""
    snsid = path[len("/sns/picture/"):]
    if not _ID.fullmatch(snsid):
        return 404, b"not found", "text/plain"
    store = server.store
    with store.lock:
        row = store.db.execute("SELECT name FROM sns_accounts WHERE snsid = ?",
                               (snsid,)).fetchone()
    if row is None:
        return 404, b"not found", "text/plain"
    return 200, portrait_png(snsid), "image/png"


def portrait_png(snsid, size=50):
    """A portrait drawn from the id: a warm backdrop, a round face and a cap of
    the id's colour (the same id draws the same picture)."""
    seed = zlib.crc32(snsid.encode("ascii"))
    cap = ((seed >> 16) & 0x7F) + 100, ((seed >> 8) & 0x7F) + 60, (seed & 0x7F) + 40
    back = (246, 231, 196)
    skin = (240, 196, 150)
    eye = (70, 50, 30)
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            dx, dy = x - c, y - (c + 4)
            colour = back
            if dx * dx + dy * dy <= (size * 0.34) ** 2:
                colour = skin
                if y < c - 2:
                    colour = cap
                elif abs(abs(dx) - 6) <= 1.2 and abs(dy + 2) <= 1.5:
                    colour = eye
            row += bytes(colour)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

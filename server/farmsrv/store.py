"""The players' farms in SQLite: one connection, one writer at a time, one
transaction per request, rolled back on any error."""

import contextlib
import json
import re
import sqlite3
import threading

from .protocol import ReplayCache, to_plain


# A time inside a list text such as "itemid:now-N,itemid:now-N": a field
# of its own between ":" / "," separators.
_FIELD_TIME = re.compile(r"(?<![^:,])now-(\d+)(?![^:,])")


def resolve_times(value, now):
    """A seed value with each "now-N" text, or "now-N" field of a list text
    ("10002:now-60,10002:now-120"), replaced by the time N seconds before
    `now`; keys starting with "_" (comments) are left out."""
    if isinstance(value, dict):
        return {k: resolve_times(v, now) for k, v in value.items() if not k.startswith("_")}
    if isinstance(value, list):
        return [resolve_times(v, now) for v in value]
    if isinstance(value, str) and "now-" in value:
        return _FIELD_TIME.sub(lambda m: str(now - int(m.group(1))), value)
    return value


class FarmStore:
    def __init__(self, db_path, seed_path, replay_keep=None):
        self.seed_path = seed_path
        self.lock = threading.Lock()
        # Autocommit mode: transactions are begun and ended here, explicitly.
        self.db = sqlite3.connect(db_path, check_same_thread=False, isolation_level=None)
        # A write-ahead log without a sync per commit: a crash of the machine
        # may lose the last moments, never corrupt the farm.
        self.db.execute("PRAGMA journal_mode=WAL")
        self.db.execute("PRAGMA synchronous=NORMAL")
        self.db.executescript("""
            CREATE TABLE IF NOT EXISTS players (
              gameuid INTEGER PRIMARY KEY,
              uid TEXT UNIQUE NOT NULL,
              authcode INTEGER NOT NULL,
              login TEXT NOT NULL,
              loadgame TEXT NOT NULL);
            CREATE TABLE IF NOT EXISTS command_log (
              id INTEGER PRIMARY KEY AUTOINCREMENT,
              at INTEGER NOT NULL,
              gameuid INTEGER,
              command TEXT,
              params TEXT,
              status INTEGER NOT NULL,
              error_code INTEGER);
            CREATE TABLE IF NOT EXISTS server_state (
              key TEXT PRIMARY KEY,
              value TEXT NOT NULL);
            CREATE TABLE IF NOT EXISTS friendships (
              gameuid INTEGER NOT NULL,
              friend INTEGER NOT NULL,
              since INTEGER NOT NULL,
              PRIMARY KEY (gameuid, friend));
            CREATE TABLE IF NOT EXISTS photos (
              gameuid INTEGER NOT NULL,
              seq INTEGER NOT NULL,
              kind TEXT NOT NULL,
              data BLOB NOT NULL,
              PRIMARY KEY (gameuid, seq));
        """)
        self.replies = ReplayCache(self.db, replay_keep)
        with open(seed_path, "r", encoding="utf-8") as f:
            self.seed = json.load(f)

    @contextlib.contextmanager
    def transaction(self):
        """Holds the writer lock around one transaction: committed when the
        block ends, rolled back when it raises (and the error passed on)."""
        with self.lock:
            self.db.execute("BEGIN IMMEDIATE")
            try:
                yield self
            except BaseException:
                self.db.execute("ROLLBACK")
                raise
            self.db.execute("COMMIT")

    @contextlib.contextmanager
    def savepoint(self, name="command"):
        """A nested step inside transaction(): undone alone when it raises."""
        self.db.execute("SAVEPOINT " + name)
        try:
            yield self
        except BaseException:
            self.db.execute("ROLLBACK TO " + name)
            self.db.execute("RELEASE " + name)
            raise
        self.db.execute("RELEASE " + name)

    def close(self):
        self.db.close()

    # -- the game clock --------------------------------------------------------

    def clock_offset(self):
        """The game clock's offset kept with the farm; None before the first."""
        row = self.db.execute(
            "SELECT value FROM server_state WHERE key='clock_offset'").fetchone()
        try:
            return int(row[0]) if row else None
        except ValueError:
            return None

    def save_clock_offset(self, offset):
        with self.transaction():
            self.db.execute("INSERT OR REPLACE INTO server_state (key, value) "
                            "VALUES ('clock_offset', ?)", (str(int(offset)),))

    # -- players -------------------------------------------------------------

    def player_by_uid(self, uid):
        row = self.db.execute("SELECT gameuid, uid, authcode, login, loadgame FROM players "
                              "WHERE uid = ?", (uid,)).fetchone()
        return self._player(row)

    def player_by_gameuid(self, gameuid):
        row = self.db.execute("SELECT gameuid, uid, authcode, login, loadgame FROM players "
                              "WHERE gameuid = ?", (gameuid,)).fetchone()
        return self._player(row)

    @staticmethod
    def _player(row):
        if not row:
            return None
        return {"gameuid": row[0], "uid": row[1], "authcode": row[2],
                "login": json.loads(row[3]), "loadgame": json.loads(row[4])}

    def create_player(self, uid, now, loadgame_seed=None):
        """A new player on the seed farm (or on `loadgame_seed`, a seed's
        "loadgame" of its own)."""
        row = self.db.execute("SELECT MAX(gameuid) FROM players").fetchone()
        gameuid = max(100000, row[0] or 0) + 1
        login = resolve_times(self.seed["login"], now)
        loadgame = resolve_times(loadgame_seed or self.seed["loadgame"], now)
        login["gameuid"] = str(gameuid)
        login["uid"] = uid
        for entity in loadgame.get("buildings", []):
            entity["gameuid"] = str(gameuid)
        self.db.execute("INSERT INTO players (gameuid, uid, authcode, login, loadgame) "
                        "VALUES (?, ?, 0, ?, ?)",
                        (gameuid, uid, json.dumps(login), json.dumps(loadgame)))
        return self.player_by_gameuid(gameuid)

    def save_player(self, player):
        self.db.execute("UPDATE players SET authcode = ?, login = ?, loadgame = ? "
                        "WHERE gameuid = ?",
                        (player["authcode"], json.dumps(player["login"]),
                         json.dumps(player["loadgame"]), player["gameuid"]))

    # -- head photos: the picture of each album slot ----------------------------

    def put_photo(self, gameuid, seq, kind, data):
        self.db.execute("INSERT OR REPLACE INTO photos (gameuid, seq, kind, data) "
                        "VALUES (?, ?, ?, ?)", (int(gameuid), int(seq), kind, bytes(data)))

    def photo(self, gameuid, seq):
        """(kind, bytes) of a slot's picture, or None."""
        row = self.db.execute("SELECT kind, data FROM photos WHERE gameuid = ? AND seq = ?",
                              (int(gameuid), int(seq))).fetchone()
        return (row[0], bytes(row[1])) if row else None

    def drop_photo(self, gameuid, seq):
        self.db.execute("DELETE FROM photos WHERE gameuid = ? AND seq = ?",
                        (int(gameuid), int(seq)))

    # -- friendships (kept both ways: one row per direction) --------------------

    def befriend(self, a, b, now):
        """Makes two players friends; True when they were not before."""
        a, b = int(a), int(b)
        if a == b:
            raise ValueError("a player is not their own friend")
        cur = self.db.execute("INSERT OR IGNORE INTO friendships (gameuid, friend, since) "
                              "VALUES (?, ?, ?), (?, ?, ?)", (a, b, int(now), b, a, int(now)))
        return cur.rowcount > 0

    def unfriend(self, a, b):
        """Ends a friendship both ways; True when there was one."""
        cur = self.db.execute("DELETE FROM friendships WHERE (gameuid = ? AND friend = ?) "
                              "OR (gameuid = ? AND friend = ?)", (int(a), int(b), int(b), int(a)))
        return cur.rowcount > 0

    def friend_gameuids(self, gameuid):
        """The game user ids of a player's friends, in the order they became friends."""
        return [row[0] for row in self.db.execute(
            "SELECT friend FROM friendships WHERE gameuid = ? ORDER BY since, friend",
            (int(gameuid),))]

    def log_command(self, now, gameuid, name, params, status, error_code):
        self.db.execute("INSERT INTO command_log (at, gameuid, command, params, status, "
                        "error_code) VALUES (?, ?, ?, ?, ?, ?)",
                        (now, gameuid, name, json.dumps(to_plain(params)), status, error_code))

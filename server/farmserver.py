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

  python3 server/farmserver.py [--data-dir DIR] [--port N] [--port-file F]
  python3 server/farmserver.py verify --key FILE BODIES   (one body a line)
"""

import argparse
import hashlib
import hmac
import json
import os
import re
import secrets
import sqlite3
import ssl
import sys
import threading
import time
from email.parser import BytesParser
from email.policy import HTTP
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webfiles  # noqa: E402

HOST = "127.0.0.1"
KEY_FILE_NAME = "signing.key"
DB_FILE_NAME = "farmserver.sqlite3"
SEED_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seed_farm.json")
MAX_BODY = 16 * 1024 * 1024
MAX_UPLOAD_FILE = 4 * 1024 * 1024
REPLAY_KEEP = 2000

# Error codes of failure items and top-level replies.
CODE_RELOGIN = 29
CODE_UNKNOWN_COMMAND = 9001
CODE_BAD_PARAMS = 9002
CODE_BAD_ENVELOPE = 9003
CODE_BAD_SIGNATURE = 9004

ENVELOPE_KEYS = ("data", "gameuid", "uid", "ChannelId", "GameVersion", "local", "time",
                 "authcode", "authkey")


def default_data_dir():
    """The game's writable directory: the same rules the game follows."""
    path = os.environ.get("FARM_WRITABLE_PATH")
    if path:
        return os.path.abspath(path)
    data_home = os.environ.get("XDG_DATA_HOME", "")
    if not data_home.startswith("/"):
        data_home = os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(data_home, "tillkeep-farm")


# ---------------------------------------------------------------------------
# Envelope: parsing that keeps member order and duplicates, flattening, keys.

class JsonObject(list):
    """A JSON object as its list of (name, value) pairs, in order."""

    def get(self, name, default=None):
        for key, value in self:
            if key == name:
                return value
        return default


class RawNumber(str):
    """A JSON number kept exactly as written."""


def _reject_constant(name):
    raise ValueError("not JSON: " + name)


def parse_json(text):
    return json.loads(text, object_pairs_hook=JsonObject, parse_int=RawNumber,
                      parse_float=RawNumber, parse_constant=_reject_constant)


def value_text(value):
    if value is True:
        text = "true"
    elif value is False:
        text = "false"
    elif value is None:
        text = "null"
    else:
        text = str(value)
    if text == "true":
        return "1"
    if text == "false":
        return "0"
    return text


def _sort_key(key):
    return key.encode("utf-8", "surrogatepass")


def flatten(node):
    """Key and value texts of a node's children, in byte order of the keys."""
    if isinstance(node, JsonObject):
        children = list(node)
    elif isinstance(node, list):
        children = [(None, child) for child in node]
    else:
        return ""
    entries = {}
    counter = 0
    for name, child in children:
        text = flatten(child) if isinstance(child, list) else value_text(child)
        if name is None:
            name = str(counter)
            counter += 1
        if name not in entries:
            entries[name] = text
    return "".join(k + entries[k] for k in sorted(entries, key=_sort_key))


def auth_key(salt, request):
    text = salt + flatten(request)
    return hashlib.md5(text.encode("utf-8", "surrogatepass")).hexdigest().upper()


def read_salt(path):
    with open(path, "r", encoding="utf-8") as f:
        salt = f.readline().strip()
    if not salt:
        raise ValueError("the key file %s holds no salt" % path)
    return salt


def write_json(node):
    """Compact JSON text of a parsed tree (JsonObject keeps order and duplicates)."""
    if isinstance(node, JsonObject):
        return "{" + ",".join(json.dumps(k) + ":" + write_json(v) for k, v in node) + "}"
    if isinstance(node, list):
        return "[" + ",".join(write_json(v) for v in node) + "]"
    if isinstance(node, RawNumber):
        return str(node)
    return json.dumps(node)


def build_envelope(salt, commands, gameuid="", uid="", authcode=0, now=0, channel="dev",
                   version="1.0", locale="en_US"):
    """A signed request body as the game writes it; commands are
    (name, [(key, value), ...]) with the caller's parameters."""
    entries = []
    for name, params in commands:
        entries.append(JsonObject([("commandName", name), ("enqueueTime", now),
                                   ("params", [JsonObject(params)])]))
    request = JsonObject([("data", entries), ("gameuid", str(gameuid)), ("uid", uid),
                          ("ChannelId", channel), ("GameVersion", version), ("local", locale),
                          ("time", now), ("authcode", authcode)])
    request.append(("authkey", auth_key(salt, request)))
    return write_json(request).encode("utf-8")


class EnvelopeError(Exception):
    def __init__(self, code, message):
        super().__init__(message)
        self.code = code
        self.message = message


def verify_envelope(body, salt):
    """The parsed envelope of a request body; EnvelopeError when it is not a
    well-formed envelope or its auth key does not match."""
    try:
        text = body.decode("utf-8")
        request = parse_json(text)
    except (UnicodeDecodeError, ValueError, RecursionError):
        raise EnvelopeError(CODE_BAD_ENVELOPE, "the body is not JSON")
    if not isinstance(request, JsonObject) or not request:
        raise EnvelopeError(CODE_BAD_ENVELOPE, "the body is not a JSON object")
    last_name, last_value = request[-1]
    if last_name != "authkey" or not isinstance(last_value, str):
        raise EnvelopeError(CODE_BAD_SIGNATURE, "the envelope does not end with its authkey")
    names = [name for name, _ in request]
    for key in ENVELOPE_KEYS:
        if key not in names:
            raise EnvelopeError(CODE_BAD_ENVELOPE, "the envelope has no " + key)
    if not isinstance(request.get("data"), list) or isinstance(request.get("data"), JsonObject):
        raise EnvelopeError(CODE_BAD_ENVELOPE, "the envelope's data is not an array")
    expected = auth_key(salt, JsonObject(request[:-1]))
    if not hmac.compare_digest(expected, last_value):
        raise EnvelopeError(CODE_BAD_SIGNATURE, "bad signature")
    return request


def commands_of(request):
    """(name, params, enqueueTime) of each command entry."""
    result = []
    for entry in request.get("data") or []:
        if not isinstance(entry, JsonObject):
            result.append((None, JsonObject(), None))
            continue
        params = entry.get("params")
        first = params[0] if isinstance(params, list) and params else JsonObject()
        if not isinstance(first, JsonObject):
            first = JsonObject()
        name = entry.get("commandName")
        result.append((name if isinstance(name, str) else None, first,
                       entry.get("enqueueTime")))
    return result


def to_plain(value):
    """A parsed value as plain Python data (first of duplicate members)."""
    if isinstance(value, JsonObject):
        out = {}
        for key, child in value:
            if key not in out:
                out[key] = to_plain(child)
        return out
    if isinstance(value, list):
        return [to_plain(child) for child in value]
    if isinstance(value, RawNumber):
        return int(value) if re.fullmatch(r"-?\d+", value) else float(value)
    return value


# ---------------------------------------------------------------------------
# Farm state.

def _resolve_times(value, now):
    if isinstance(value, dict):
        return {k: _resolve_times(v, now) for k, v in value.items() if not k.startswith("_")}
    if isinstance(value, list):
        return [_resolve_times(v, now) for v in value]
    if isinstance(value, str):
        m = re.fullmatch(r"now-(\d+)", value)
        if m:
            return str(now - int(m.group(1)))
    return value


class FarmStore:
    def __init__(self, db_path, seed_path):
        self.seed_path = seed_path
        self.lock = threading.Lock()
        self.db = sqlite3.connect(db_path, check_same_thread=False)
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
            CREATE TABLE IF NOT EXISTS replies (
              digest TEXT PRIMARY KEY,
              reply BLOB NOT NULL,
              at INTEGER NOT NULL);
        """)
        self.db.commit()
        with open(seed_path, "r", encoding="utf-8") as f:
            self.seed = json.load(f)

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

    def create_player(self, uid, now):
        row = self.db.execute("SELECT MAX(gameuid) FROM players").fetchone()
        gameuid = max(100000, row[0] or 0) + 1
        login = _resolve_times(self.seed["login"], now)
        loadgame = _resolve_times(self.seed["loadgame"], now)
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

    def log_command(self, now, gameuid, name, params, status, error_code):
        self.db.execute("INSERT INTO command_log (at, gameuid, command, params, status, "
                        "error_code) VALUES (?, ?, ?, ?, ?, ?)",
                        (now, gameuid, name, json.dumps(to_plain(params)), status, error_code))

    def stored_reply(self, digest):
        row = self.db.execute("SELECT reply FROM replies WHERE digest = ?", (digest,)).fetchone()
        return bytes(row[0]) if row else None

    def store_reply(self, digest, reply, now):
        self.db.execute("INSERT OR REPLACE INTO replies (digest, reply, at) VALUES (?, ?, ?)",
                        (digest, reply, now))
        self.db.execute("DELETE FROM replies WHERE digest NOT IN "
                        "(SELECT digest FROM replies ORDER BY at DESC, rowid DESC LIMIT ?)",
                        (REPLAY_KEEP,))


def _failure(code, message):
    return {"status": 0, "errorCode": code, "errorMsg": message}


def _success(data):
    return {"status": 1, "data": data}


WORLD_KEYS = ("buildings", "pasture", "pets", "zoos", "wishingWell", "fishpond", "garbages",
              "activityGarbages", "guideInfo", "guideInfo1", "useGuide1")


class Game:
    """Runs the commands of verified envelopes against the farm store."""

    def __init__(self, store, time_offset=0, max_batch_size=0):
        self.store = store
        self.time_offset = time_offset
        self.max_batch_size = max_batch_size
        self.handlers = {
            "LoginNew": self.login_new,
            "LoadGame": self.load_game,
            "LoadWorld": self.load_world,
            "EnergyCmd": self.energy,
        }

    def now(self):
        return int(time.time()) + self.time_offset

    def metadata(self):
        meta = {"server_time": self.now()}
        if self.max_batch_size > 0:
            meta["max_batch_size"] = self.max_batch_size
        return meta

    def answer(self, body, request):
        """The reply bytes for a verified envelope, replaying repeats."""
        digest = hashlib.sha256(body).hexdigest()
        with self.store.lock:
            stored = self.store.stored_reply(digest)
            if stored is not None:
                return stored
            reply = self._run(request)
            data = json.dumps(reply, separators=(",", ":")).encode("utf-8")
            self.store.store_reply(digest, data, self.now())
            self.store.db.commit()
            return data

    def _run(self, request):
        now = self.now()
        commands = commands_of(request)
        gameuid_text = str(request.get("gameuid") or "")
        authcode_text = str(request.get("authcode") or "0")
        session = None
        if re.fullmatch(r"\d{1,18}", gameuid_text):
            session = self.store.player_by_gameuid(int(gameuid_text))
        authorised = (session is not None and session["authcode"] != 0 and
                      str(session["authcode"]) == authcode_text)
        if any(name != "LoginNew" for name, _, _ in commands) and not authorised:
            for name, params, _ in commands:
                self.store.log_command(now, None, name, params, 0, CODE_RELOGIN)
            return {"errorCode": CODE_RELOGIN, "errorMsg": "session expired, log in again",
                    "metadata": self.metadata()}
        items = []
        for name, params, _ in commands:
            handler = self.handlers.get(name) if name else None
            if handler is None:
                item = _failure(CODE_UNKNOWN_COMMAND, "unknown command: %s" % (name or ""))
            else:
                item = handler(request, params, session, now)
            if item.get("status") == 1 and name == "LoginNew":
                session = self.store.player_by_gameuid(int(item["data"]["login"]["gameuid"]))
            self.store.log_command(now, session["gameuid"] if session else None, name, params,
                                   item["status"], item.get("errorCode"))
            items.append(item)
        return {"response": items, "metadata": self.metadata()}

    # -- commands ----------------------------------------------------------

    def login_new(self, request, params, session, now):
        uid = str(request.get("uid") or "") or str(params.get("deviceId") or "")
        if not uid:
            return _failure(CODE_BAD_PARAMS, "LoginNew needs a user id")
        player = self.store.player_by_uid(uid)
        isnew = player is None
        if isnew:
            player = self.store.create_player(uid, now)
        player["authcode"] = 1 + secrets.randbelow(2 ** 31 - 2)
        player["login"]["lastlogintime"] = str(now)
        self.store.save_player(player)
        login = dict(player["login"])
        login["gameuid"] = str(player["gameuid"])
        login["authcode"] = str(player["authcode"])
        login["isnew"] = "1" if isnew else "0"
        return _success({"login": login, "loadgame": player["loadgame"]})

    def load_game(self, request, params, session, now):
        return _success(session["loadgame"])

    def load_world(self, request, params, session, now):
        world = {k: v for k, v in session["loadgame"].items() if k in WORLD_KEYS}
        return _success(world)

    def energy(self, request, params, session, now):
        if params.get("action") != "refresh":
            return _failure(CODE_BAD_PARAMS, "EnergyCmd: unknown action")
        energy = session["login"].get("visit_energy", "0")
        return _success({"newEnergy": energy, "oldEnergy": energy})


# ---------------------------------------------------------------------------
# HTTP.

class Capture:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.count = 0

    def record(self, entry):
        if not self.path:
            return
        with self.lock:
            entry["n"] = self.count
            self.count += 1
            with open(self.path, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")


class Script:
    def __init__(self, path, port=0):
        self.entries = []
        self.lock = threading.Lock()
        if path:
            with open(path, "r", encoding="utf-8") as f:
                # "@PORT@" stands for the port the server listens on.
                self.entries = json.loads(f.read().replace("@PORT@", str(port)))
            if not isinstance(self.entries, list):
                raise ValueError("the script must be a JSON list")

    def next(self):
        with self.lock:
            return self.entries.pop(0) if self.entries else None


class FarmHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TillKeepFarmServer/1"
    # Headers and body leave in separate writes: without this each reply on a
    # kept-alive connection waits for the client's delayed acknowledgement.
    disable_nagle_algorithm = True
    connection_counter = 0
    counter_lock = threading.Lock()

    def setup(self):
        super().setup()
        with FarmHandler.counter_lock:
            FarmHandler.connection_counter += 1
            self.connection_id = FarmHandler.connection_counter

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("farmserver: " + (fmt % args) + "\n")

    def _send(self, status, body, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _read_body(self):
        length = self.headers.get("Content-Length")
        if length is None or not length.isdigit() or int(length) > MAX_BODY:
            return None
        return self.rfile.read(int(length))

    def do_GET(self):
        self.server.capture.record({"conn": self.connection_id, "method": "GET",
                                    "target": self.path,
                                    "headers": [[k, v] for k, v in self.headers.items()],
                                    "body": ""})
        if self.path == "/health":
            self._send(200, b"ok", "text/plain")
        elif webfiles.handles(self.path):
            self._send(*webfiles.serve(self.server.data_dir, self.path))
        else:
            self._send(404, b"not found", "text/plain")

    def _other(self):
        body = self._read_body() if self.headers.get("Content-Length") else b""
        self.server.capture.record({"conn": self.connection_id, "method": self.command,
                                    "target": self.path,
                                    "headers": [[k, v] for k, v in self.headers.items()],
                                    "body": (body or b"").decode("utf-8", "replace")})
        self._send(200, b"{}")

    do_PUT = _other
    do_DELETE = _other

    def do_POST(self):
        body = self._read_body()
        if body is None:
            self.close_connection = True
            self._send(413, b"body missing or too large", "text/plain")
            return
        entry = {"conn": self.connection_id, "method": self.command, "target": self.path,
                 "headers": [[k, v] for k, v in self.headers.items()],
                 "body": body.decode("utf-8", "replace")}
        scripted = self.server.script.next()
        path = self.path.split("?", 1)[0]
        if path.startswith("/support/"):
            status, reply = 200, b"{}"
        elif path == "/upload":
            status, reply, info = self._upload(body)
            entry.update(info)
        else:
            status, reply, info = self._gateway(body, apply=scripted is None)
            entry.update(info)
        self.server.capture.record(entry)
        if scripted is not None:
            if scripted.get("delay"):
                time.sleep(float(scripted["delay"]))
            if scripted.get("close"):
                self.close_connection = True
                return
            status = int(scripted.get("status", 200))
            if "json" in scripted:
                reply = json.dumps(scripted["json"], separators=(",", ":")).encode("utf-8")
            else:
                reply = str(scripted.get("body", "")).encode("utf-8")
        self._send(status, reply)

    def _gateway(self, body, apply=True):
        info = {"verified": False, "commands": []}
        try:
            request = verify_envelope(body, self.server.salt)
        except EnvelopeError as e:
            info["error"] = e.message
            reply = {"errorCode": e.code, "errorMsg": e.message}
            return 403, json.dumps(reply).encode("utf-8"), info
        info["verified"] = True
        info["commands"] = [name for name, _, _ in commands_of(request)]
        if not apply:
            return 200, b"{}", info
        return 200, self.server.game.answer(body, request), info

    def _upload(self, body):
        info = {"verified": False, "commands": [], "parts": []}
        ctype = self.headers.get("Content-Type", "")
        if not ctype.startswith("multipart/form-data"):
            return 400, b'{"errorCode":9003,"errorMsg":"not a form upload"}', info
        message = BytesParser(policy=HTTP).parsebytes(
            b"Content-Type: " + ctype.encode("latin-1") + b"\r\n\r\n" + body)
        file_name, file_bytes, data = None, None, None
        for part in message.iter_parts():
            name = part.get_param("name", header="content-disposition")
            info["parts"].append(name)
            payload = part.get_payload(decode=True) or b""
            if name == "file":
                file_name = part.get_filename() or "upload.bin"
                file_bytes = payload
            elif name == "data":
                data = payload
        if data is None or file_bytes is None:
            return 400, b'{"errorCode":9003,"errorMsg":"the form needs file and data"}', info
        if len(file_bytes) > MAX_UPLOAD_FILE:
            return 413, b'{"errorCode":9002,"errorMsg":"file too large"}', info
        status, reply, gate = self._gateway(data)
        info.update(gate)
        info["parts"] = info.get("parts", [])
        if status == 200:
            safe = re.sub(r"[^A-Za-z0-9._-]", "_", os.path.basename(file_name))[:64] or "upload"
            folder = os.path.join(self.server.data_dir, "uploads")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, safe), "wb") as f:
                f.write(file_bytes)
            info["file_name"] = safe
            info["file_size"] = len(file_bytes)
        return status, reply, info


class FarmServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def make_server(data_dir, port=0, key_path=None, seed_path=SEED_FILE, script_path=None,
                capture_path=None, time_offset=0, max_batch_size=0, verbose=False,
                tls_cert=None, tls_key=None):
    os.makedirs(data_dir, exist_ok=True)
    key_path = key_path or os.path.join(data_dir, KEY_FILE_NAME)
    if not os.path.isfile(key_path):
        raise FileNotFoundError("signing key file %s is missing (./run.sh creates one)"
                                % key_path)
    server = FarmServer((HOST, port), FarmHandler)
    if tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(tls_cert, tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    server.salt = read_salt(key_path)
    server.data_dir = data_dir
    server.verbose = verbose
    server.store = FarmStore(os.path.join(data_dir, DB_FILE_NAME), seed_path)
    server.game = Game(server.store, time_offset, max_batch_size)
    server.script = Script(script_path, server.server_address[1])
    server.capture = Capture(capture_path)
    return server


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv and argv[0] == "verify":
        parser = argparse.ArgumentParser(prog="farmserver.py verify")
        parser.add_argument("--key", required=True)
        parser.add_argument("bodies")
        args = parser.parse_args(argv[1:])
        salt = read_salt(args.key)
        with open(args.bodies, "rb") as f:
            for line in f.read().split(b"\n"):
                if not line:
                    continue
                try:
                    verify_envelope(line, salt)
                    print("ok")
                except EnvelopeError as e:
                    print("refused " + e.message)
        return 0

    parser = argparse.ArgumentParser(description="TillKeep Farm local game server")
    parser.add_argument("--data-dir", default=default_data_dir())
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--port-file", help="write the bound port here once listening")
    parser.add_argument("--key", help="signing key file (default: DATA_DIR/signing.key)")
    parser.add_argument("--seed", default=SEED_FILE)
    parser.add_argument("--script")
    parser.add_argument("--capture")
    parser.add_argument("--time-offset", type=int, default=0,
                        help="seconds added to the server clock")
    parser.add_argument("--max-batch-size", type=int, default=0)
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--tls-cert", help="serve HTTPS with this certificate (PEM)")
    parser.add_argument("--tls-key", help="the certificate's private key (PEM)")
    args = parser.parse_args(argv)
    try:
        server = make_server(args.data_dir, args.port, args.key, args.seed, args.script,
                             args.capture, args.time_offset, args.max_batch_size, args.verbose,
                             args.tls_cert, args.tls_key)
    except (OSError, ValueError) as e:
        sys.stderr.write("farmserver: %s\n" % e)
        return 1
    port = server.server_address[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    print("farmserver listening on %s://%s:%d/ (data in %s)"
          % ("https" if args.tls_cert else "http", HOST, port, args.data_dir), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

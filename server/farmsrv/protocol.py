"""The game's command protocol, nothing about farming.

A request body is one signed envelope: a JSON object whose members keep their
order and duplicates, ending with "authkey", the upper-case MD5 of the salt
followed by the flattened request. The reply is {"response": [items],
"metadata": {...}}, one item per command ({"status": 1, "data": ...} or
{"status": 0, "errorCode": N, "errorMsg": "..."}), or a top-level
{"errorCode": N, ...}.
"""

import hashlib
import hmac
import json
import re
import time

# Error codes of failure items and top-level replies.
CODE_RELOGIN = 29
CODE_UNKNOWN_COMMAND = 9001
CODE_BAD_PARAMS = 9002
CODE_BAD_ENVELOPE = 9003
CODE_BAD_SIGNATURE = 9004
CODE_SERVER_FAULT = 9005
CODE_STALE_ENVELOPE = 9006

ENVELOPE_KEYS = ("data", "gameuid", "uid", "ChannelId", "GameVersion", "local", "time",
                 "authcode", "authkey")

# Deepest nesting of a request the server reads; the game writes no deeper.
MAX_DEPTH = 64
# An envelope's "time" may be this far from the server's real clock.
TIME_WINDOW = 3600
# A salt is twenty letters and digits.
SALT_PATTERN = re.compile(r"[A-Za-z0-9]{20}")
AUTHKEY_PATTERN = re.compile(r"[0-9A-F]{32}")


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


def depth_of(node):
    """Nesting depth of a parsed tree (a scalar is 0), walked without recursion."""
    deepest = 0
    stack = [(node, 0)]
    while stack:
        value, depth = stack.pop()
        if isinstance(value, list):
            depth += 1
            deepest = max(deepest, depth)
            for child in value:
                stack.append((child[1] if isinstance(value, JsonObject) else child, depth))
    return deepest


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


class SaltError(ValueError):
    pass


def read_salt(path):
    """The salt of a key file: its first line without the line end (LF or
    CRLF) and surrounding spaces; twenty letters and digits, else SaltError."""
    with open(path, "r", encoding="utf-8", newline="") as f:
        line = f.readline()
    salt = line.rstrip("\r\n").strip(" \t")
    if not SALT_PATTERN.fullmatch(salt):
        raise SaltError("the key file %s does not hold a salt of 20 letters and digits "
                        "(found %d characters)" % (path, len(salt)))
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


def build_envelope(salt, commands, gameuid="", uid="", authcode=0, now=None, channel="dev",
                   version="1.0", locale="en_US"):
    """A signed request body as the game writes it; commands are
    (name, [(key, value), ...]) with the caller's parameters. `now` defaults
    to the real clock."""
    if now is None:
        now = int(time.time())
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


def verify_envelope(body, salt, clocks=None):
    """The parsed envelope of a request body; EnvelopeError when it is not a
    well-formed envelope, its auth key does not match, or (with `clocks`, the
    times it is compared with) its "time" is more than TIME_WINDOW from all
    of them."""
    try:
        text = body.decode("utf-8")
        request = parse_json(text)
    except (UnicodeDecodeError, ValueError, RecursionError):
        raise EnvelopeError(CODE_BAD_ENVELOPE, "the body is not JSON")
    if not isinstance(request, JsonObject) or not request:
        raise EnvelopeError(CODE_BAD_ENVELOPE, "the body is not a JSON object")
    if depth_of(request) > MAX_DEPTH:
        raise EnvelopeError(CODE_BAD_ENVELOPE, "the body is nested too deeply")
    last_name, last_value = request[-1]
    if last_name != "authkey" or not isinstance(last_value, str):
        raise EnvelopeError(CODE_BAD_SIGNATURE, "the envelope does not end with its authkey")
    if not AUTHKEY_PATTERN.fullmatch(last_value):
        raise EnvelopeError(CODE_BAD_SIGNATURE, "the authkey is not 32 hexadecimal digits")
    names = [name for name, _ in request]
    for key in ENVELOPE_KEYS:
        if key not in names:
            raise EnvelopeError(CODE_BAD_ENVELOPE, "the envelope has no " + key)
    if not isinstance(request.get("data"), list) or isinstance(request.get("data"), JsonObject):
        raise EnvelopeError(CODE_BAD_ENVELOPE, "the envelope's data is not an array")
    expected = auth_key(salt, JsonObject(request[:-1]))
    if not hmac.compare_digest(expected.encode("ascii"), last_value.encode("ascii")):
        raise EnvelopeError(CODE_BAD_SIGNATURE, "bad signature")
    if clocks is not None:
        sent = request.get("time")
        if not isinstance(sent, RawNumber) or not re.fullmatch(r"-?\d{1,12}", sent):
            raise EnvelopeError(CODE_BAD_ENVELOPE, "the envelope's time is not a number")
        if all(abs(int(sent) - now) > TIME_WINDOW for now in clocks):
            raise EnvelopeError(CODE_STALE_ENVELOPE, "the envelope's time is too far from "
                                "the server's clock")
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


def number_of(raw):
    """A RawNumber as int or float; its text when Python refuses it (too many
    digits, out of the float range)."""
    try:
        if re.fullmatch(r"-?\d+", raw):
            return int(raw)
        value = float(raw)
        return value if value not in (float("inf"), float("-inf")) else str(raw)
    except ValueError:
        return str(raw)


def to_plain(value):
    """A parsed value as plain Python data (first of duplicate members).
    Total: walks without recursion and never raises on parsed input."""
    def convert(node):
        if isinstance(node, JsonObject):
            return {}
        if isinstance(node, list):
            return []
        if isinstance(node, RawNumber):
            return number_of(node)
        return node

    root = convert(value)
    stack = [(value, root)]
    while stack:
        node, out = stack.pop()
        if isinstance(node, JsonObject):
            for key, child in node:
                if key not in out:
                    out[key] = convert(child)
                    if isinstance(child, list):
                        stack.append((child, out[key]))
        elif isinstance(node, list):
            for child in node:
                out.append(convert(child))
                if isinstance(child, list):
                    stack.append((child, out[-1]))
    return root


def failure(code, message):
    return {"status": 0, "errorCode": code, "errorMsg": message}


def success(data):
    return {"status": 1, "data": data}


def encode_reply(reply):
    return json.dumps(reply, separators=(",", ":")).encode("utf-8")


class ReplayCache:
    """Replies already given, keyed on the envelope's auth key: every body
    that flattens the same way (the same bytes, or keys and values moved
    across their boundaries) gets the first reply byte for byte. Entries
    live as long as an envelope with that key can pass the time window, and
    at most `keep` of the newest stay. Works inside the store's transaction."""

    KEEP = 100000
    AGE = 2 * TIME_WINDOW + 60

    def __init__(self, db, keep=None):
        self.db = db
        self.keep = keep if keep is not None else ReplayCache.KEEP
        self.db.execute("CREATE TABLE IF NOT EXISTS replay_cache ("
                        "authkey TEXT PRIMARY KEY, reply BLOB NOT NULL, at INTEGER NOT NULL)")

    def lookup(self, authkey):
        row = self.db.execute("SELECT reply FROM replay_cache WHERE authkey = ?",
                              (authkey,)).fetchone()
        return bytes(row[0]) if row else None

    def remember(self, authkey, reply, now):
        self.db.execute("INSERT OR REPLACE INTO replay_cache (authkey, reply, at) "
                        "VALUES (?, ?, ?)", (authkey, reply, now))
        self.db.execute("DELETE FROM replay_cache WHERE at < ?", (now - self.AGE,))
        self.db.execute("DELETE FROM replay_cache WHERE authkey NOT IN "
                        "(SELECT authkey FROM replay_cache ORDER BY at DESC, rowid DESC "
                        "LIMIT ?)", (self.keep,))

"""The statistics endpoints: the game's log lines, action lines and visit
tracking calls are written to "stats.log" in the data directory, one JSON
line each, and nowhere else. A log line's token (MD5 of its time and the
statistics salt of "stats.key" beside the signing key) is checked and the
result recorded; the salt itself never leaves the key file."""

import hashlib
import hmac
import json
import os
import threading
import time
from urllib.parse import parse_qsl, unquote, urlsplit

STATS_KEY_FILE = "stats.key"
STATS_LOG_FILE = "stats.log"
# Longest text kept of one field.
MAX_FIELD = 65536


def read_stats_salt(data_dir):
    """The first line of stats.key, or "" when there is none."""
    try:
        with open(os.path.join(data_dir, STATS_KEY_FILE), "r", encoding="utf-8") as f:
            return f.readline().strip()
    except OSError:
        return ""


class StatsLog:
    def __init__(self, data_dir):
        self.data_dir = data_dir
        self.path = os.path.join(data_dir, STATS_LOG_FILE)
        self.lock = threading.Lock()

    def _write(self, entry):
        entry["at"] = int(time.time())
        with self.lock:
            with open(self.path, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def handle(self, target, body):
        """(status, reply) for a POST to /stats/...; records what it read."""
        parts = urlsplit(target)
        path = parts.path
        query = dict(parse_qsl(parts.query, keep_blank_values=True))
        if path == "/stats/log":
            form = dict(parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True))
            stamp = form.get("time", "")
            token = form.get("token", "")
            # Read at every line: the key may be made or changed while the
            # server runs.
            salt = read_stats_salt(self.data_dir)
            expected = hashlib.md5((stamp + salt).encode("utf-8")).hexdigest()
            try:
                stats = json.loads(form.get("stats", "[]"))
                userinfo = json.loads(form.get("userinfo", "{}"))
            except ValueError:
                return 400, b'{"errorCode":9002,"errorMsg":"stats or userinfo is not JSON"}'
            self._write({"kind": "log", "time": stamp[:32],
                         "token_ok": bool(salt) and hmac.compare_digest(token, expected),
                         "userinfo": userinfo, "stats": stats})
        elif path == "/stats/action":
            self._write({"kind": "action", "act": query.get("act", "")[:MAX_FIELD]})
        elif path.startswith("/stats/hovelink/"):
            self._write({"kind": "track", "device": unquote(path[len("/stats/hovelink/"):])[:256],
                         "query": parts.query[:MAX_FIELD]})
        else:
            return 404, b'{"errorCode":9001,"errorMsg":"no such statistics endpoint"}'
        return 200, b"{}"

    def entries(self):
        """Every recorded line (tests)."""
        try:
            with open(self.path, "r", encoding="utf-8") as f:
                return [json.loads(line) for line in f if line.strip()]
        except OSError:
            return []

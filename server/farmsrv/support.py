"""Support tickets: POST /support/apiofficial/mobile/?method=factory.newTicket
with the ticket's fields in the query, as the game's help dialog files them.

A ticket is kept when its fields are present and within their limits, its
e-mail address holds an address, and its "auth" is the MD5 of the e-mail
followed by the ticket key. The key is the game's setting
"support_ticket_key" (Resources/settings.plist, the file the game reads);
it is never logged or answered. Tickets go to the table support_tickets."""

import hashlib
import hmac
import json
import os
import plistlib
import re
import urllib.parse

PREFIX = "/support/"
METHOD = "factory.newTicket"
SETTINGS_PATH = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), "Resources", "settings.plist")

# Field: longest value kept, in characters.
LIMITS = {"title": 64, "description": 1000, "email": 100, "type": 64, "auth": 32,
          "pay_uid": 20, "sig_user": 128, "tag": 200, "mobile_name": 128,
          "mobile_system": 200, "paylevel": 32, "roleLevel": 32, "gkey": 64,
          "name": 128, "token_list": 64}
REQUIRED = ("title", "description", "email", "type", "auth")
EMAIL = re.compile(r"[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}")


def ticket_key(path=SETTINGS_PATH):
    """The ticket key of the game's settings; "" when there is none."""
    try:
        with open(path, "rb") as f:
            return str(plistlib.load(f).get("support_ticket_key", ""))
    except (OSError, plistlib.InvalidFileException, ValueError):
        return ""


def _table(db):
    db.execute("CREATE TABLE IF NOT EXISTS support_tickets ("
               "id INTEGER PRIMARY KEY AUTOINCREMENT, at INTEGER NOT NULL, "
               "gameuid TEXT NOT NULL, title TEXT NOT NULL, description TEXT NOT NULL, "
               "email TEXT NOT NULL, type TEXT NOT NULL, device TEXT NOT NULL)")


def tickets(store):
    """Every kept ticket as a dict, oldest first."""
    _table(store.db)
    cols = ("id", "at", "gameuid", "title", "description", "email", "type", "device")
    rows = store.db.execute("SELECT %s FROM support_tickets ORDER BY id" % ", ".join(cols))
    return [dict(zip(cols, row)) for row in rows.fetchall()]


def _answer(http_status, **values):
    return http_status, json.dumps(values, separators=(",", ":")).encode("utf-8")


def handle(store, full_path, now, key):
    """(status, reply body) of a support request."""
    path, _, query = full_path.partition("?")
    try:
        pairs = urllib.parse.parse_qsl(query, keep_blank_values=True, strict_parsing=False,
                                       errors="strict", max_num_fields=64)
    except (ValueError, UnicodeDecodeError):
        return _answer(400, error="unreadable query")
    fields = {}
    for name, value in pairs:
        if name in fields:
            return _answer(400, error="repeated field " + name[:32])
        fields[name] = value
    if path.rstrip("/") != "/support/apiofficial/mobile" or fields.get("method") != METHOD:
        return _answer(404, error="no such support method")
    for name in REQUIRED:
        if not fields.get(name, "").strip():
            return _answer(400, error="missing " + name)
    for name, limit in LIMITS.items():
        if len(fields.get(name, "")) > limit:
            return _answer(400, error=name + " too long")
    if not EMAIL.search(fields["email"]):
        return _answer(400, error="not an e-mail address")
    if not key:
        return _answer(503, error="tickets are not taken")
    expected = hashlib.md5((fields["email"] + key).encode("utf-8")).hexdigest()
    if not hmac.compare_digest(expected, fields["auth"].lower()):
        return _answer(403, error="bad auth")
    device = fields.get("mobile_name", "") + " " + fields.get("mobile_system", "")
    with store.transaction():
        _table(store.db)
        cur = store.db.execute(
            "INSERT INTO support_tickets (at, gameuid, title, description, email, type, device) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            (int(now), fields.get("pay_uid", ""), fields["title"], fields["description"],
             fields["email"], fields["type"], device.strip()))
        ticket = cur.lastrowid
    return _answer(200, status=1, ticket=ticket)

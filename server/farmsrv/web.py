"""HTTP: the gateway, uploads, support tickets, health, the loopback control
requests, script mode and the request capture."""

import json
import os
import re
import socket
import ssl
import sys
import threading
import time
from email.parser import BytesParser
from email.policy import HTTP
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from . import rules as rules_module
from . import social
from . import support
from . import webfiles
from .clock import GameClock
from .commands import store as store_commands
from .farm import next_dataid
from .faults import GARBAGE, Fault, FaultPlan
from .game import Game
from .protocol import (CODE_BAD_ENVELOPE, CODE_BAD_PARAMS, CODE_STALE_ENVELOPE, EnvelopeError,
                       commands_of, read_salt, verify_envelope)
from .stats import StatsLog
from .store import FarmStore, resolve_times

HOST = "127.0.0.1"
KEY_FILE_NAME = "signing.key"
DB_FILE_NAME = "farmserver.sqlite3"
SEED_FILE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                         "seed_farm.json")
MAX_BODY = 16 * 1024 * 1024
MAX_UPLOAD_FILE = 4 * 1024 * 1024
# Head photos: "user_photo_url" + "<3 digits>/<3 digits>/<gameuid>_<slot>.jpg".
PHOTO_PREFIX = "/photos/"
PHOTO_PATH = re.compile(r"^/photos/\d{3}/\d{3}/(\d{1,12})_([0-3])\.jpg$")
# Seconds a connection may stay silent (handshake, headers, body) before the
# server closes it.
SOCKET_TIMEOUT = 30
LOOPBACK = ("127.0.0.1", "::1")
_CONTENT_LENGTH = re.compile(r"[0-9]{1,19}")


def default_data_dir():
    """The game's writable directory: the same rules the game follows."""
    path = os.environ.get("FARM_WRITABLE_PATH")
    if path:
        return os.path.abspath(path)
    data_home = os.environ.get("XDG_DATA_HOME", "")
    if not data_home.startswith("/"):
        data_home = os.path.join(os.path.expanduser("~"), ".local", "share")
    return os.path.join(data_home, "tillkeep-farm")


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


class BadRequest(Exception):
    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message


class FarmHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TillKeepFarmServer/1"
    # Headers and body leave in separate writes: without this each reply on a
    # kept-alive connection waits for the client's delayed acknowledgement.
    disable_nagle_algorithm = True
    connection_counter = 0
    counter_lock = threading.Lock()

    def setup(self):
        self.timeout = self.server.socket_timeout
        context = self.server.tls_context
        if context is not None:
            # The handshake runs on this connection's own thread, bounded by
            # the time-out, never in the accept loop.
            self.request.settimeout(self.timeout)
            self.request = context.wrap_socket(self.request, server_side=True,
                                               do_handshake_on_connect=False)
            self.request.do_handshake()
        super().setup()
        with FarmHandler.counter_lock:
            FarmHandler.connection_counter += 1
            self.connection_id = FarmHandler.connection_counter

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("farmserver: " + (fmt % args) + "\n")

    def _send(self, status, body, content_type="application/json"):
        self.answered = True
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        if self.close_connection:
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def _refuse(self, status, message):
        """Answers a malformed request and closes the connection: what
        follows on it cannot be trusted to start a request."""
        self.close_connection = True
        self._send(status, message.encode("utf-8"), "text/plain")

    def _read_body(self, limit=MAX_BODY):
        """The request body; BadRequest (400) for a missing or malformed
        length, (413) for one above `limit`."""
        length = self.headers.get("Content-Length")
        if length is None or not _CONTENT_LENGTH.fullmatch(length.strip()):
            raise BadRequest(400, "Content-Length missing or malformed")
        if int(length) > limit:
            raise BadRequest(413, "body too large")
        body = self.rfile.read(int(length))
        if len(body) != int(length):
            raise BadRequest(400, "body shorter than its Content-Length")
        return body

    def _guarded(self, run):
        self.answered = False
        try:
            run()
        except BadRequest as e:
            self._refuse(e.status, e.message)
        except (socket.timeout, ConnectionError, ssl.SSLError):
            self.close_connection = True
        except Exception as e:  # noqa: BLE001 - a request never kills the server
            sys.stderr.write("farmserver: request failed: %s: %s\n" % (type(e).__name__, e))
            if not self.answered:
                self._refuse(400, "bad request")
            else:
                self.close_connection = True

    def _entry(self, body):
        return {"conn": self.connection_id, "method": self.command, "target": self.path,
                "headers": [[k, v] for k, v in self.headers.items()],
                "body": (body or b"").decode("utf-8", "replace")}

    def do_GET(self):
        self._guarded(self._get)

    def _get(self):
        self.server.capture.record(self._entry(b""))
        path = self.path.split("?", 1)[0]
        if path == "/health":
            self._send(200, b"ok", "text/plain")
        elif path.startswith("/control/") and self._control_allowed():
            self._control(path, None)
        elif path.startswith("/sns/picture/"):
            self._send(*social.handle_picture(self.server, path))
        elif path.startswith(PHOTO_PREFIX):
            self._send(*self._photo(path))
        elif webfiles.handles(path):
            self._send(*webfiles.serve(self.server.data_dir, path))
        elif path == webfiles.ANIMAL_FAQ_PATH:
            query = self.path.split("?", 1)[1] if "?" in self.path else ""
            self._send(*webfiles.serve_animal_faq(self.server.data_dir, query))
        else:
            self._send(404, b"not found", "text/plain")

    def do_PUT(self):
        self._guarded(self._other)

    def do_DELETE(self):
        self._guarded(self._other)

    def _other(self):
        body = self._read_body() if "Content-Length" in self.headers else b""
        self.server.capture.record(self._entry(body))
        self._send(200, b"{}")

    def do_POST(self):
        self._guarded(self._post)

    def _post(self):
        body = self._read_body()
        entry = self._entry(body)
        path = self.path.split("?", 1)[0]
        if path.startswith("/control/"):
            self.server.capture.record(entry)
            if self._control_allowed():
                self._control(path, body)
            else:
                self._send(404, b"not found", "text/plain")
            return
        if path.startswith("/sns/"):
            # The social network: its own session check; not a gateway
            # request, so never scripted or faulted.
            entry["body"] = social.redacted(body)
            self.server.capture.record(entry)
            self._send(*social.handle_post(self.server, path, body))
            return
        scripted = self.server.script.next()
        fault = None
        if path.startswith(support.PREFIX):
            status, reply = support.handle(self.server.store, self.path,
                                           self.server.clock.now(), self.server.support_key)
        elif path.startswith("/stats/"):
            status, reply = self.server.stats.handle(self.path, body)
        elif path == "/latest/sns/quellan/login.php":
            answer = store_commands.quellan_login(self.server.store, body,
                                                  self.server.clock.now())
            status, reply = 200, json.dumps(answer, separators=(",", ":")).encode("utf-8")
        elif path == "/upload":
            status, reply, info = self._upload(body)
            entry.update(info)
        else:
            request, status, reply, info = self._verify(body)
            entry.update(info)
            if scripted is None:
                fault = self.server.faults.take(info["commands"])
                if fault:
                    entry["fault"] = fault.kind
            if request is not None and scripted is None and (fault is None or fault.after or
                                                             fault.kind == "delay"):
                if fault is not None and fault.kind == "delay" and not fault.after:
                    time.sleep(fault.seconds)
                reply = self.server.game.answer(request)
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
        if fault is not None:
            if self._inject(fault):
                return
            if fault.kind == "5xx":
                status, reply = fault.status, b"service unavailable"
            elif fault.kind == "garbage":
                status, reply = 200, GARBAGE
        self._send(status, reply)

    def _inject(self, fault):
        """Carries out a fault that sends no answer; True when it did."""
        if fault.kind == "close":
            self.close_connection = True
            return True
        if fault.kind == "drop":
            self.close_connection = True
            deadline = time.monotonic() + fault.seconds
            while time.monotonic() < deadline and not self.server.stopping:
                time.sleep(0.05)
            return True
        if fault.kind == "delay" and fault.after:
            time.sleep(fault.seconds)
        return False

    def _verify(self, body):
        """(request or None, status, reply, capture info) of a gateway body."""
        info = {"verified": False, "commands": []}
        clock = self.server.clock
        try:
            request = verify_envelope(body, self.server.salt, (clock.real(), clock.now()))
        except EnvelopeError as e:
            info["error"] = e.message
            reply = {"errorCode": e.code, "errorMsg": e.message}
            if e.code == CODE_STALE_ENVELOPE:
                # The game dates its next request by this clock and signs
                # it again; nothing ran.
                reply["metadata"] = {"server_time": clock.now()}
            return None, 403, json.dumps(reply).encode("utf-8"), info
        info["verified"] = True
        info["commands"] = [name for name, _, _ in commands_of(request)]
        return request, 200, b"{}", info

    def _photo(self, path):
        """(status, body, type) of a head photo the server keeps."""
        match = PHOTO_PATH.match(path)
        if match is None:
            return 404, b"not found", "text/plain"
        with self.server.store.transaction() as store:
            found = store.photo(int(match.group(1)), int(match.group(2)))
        if found is None:
            return 404, b"not found", "text/plain"
        kind, data = found
        return 200, data, "image/png" if kind == "png" else "image/jpeg"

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
        request, status, reply, gate = self._verify(data)
        info.update(gate)
        if request is not None:
            reply = self.server.game.answer(request, upload=file_bytes)
            safe = re.sub(r"[^A-Za-z0-9._-]", "_", os.path.basename(file_name))[:64] or "upload"
            folder = os.path.join(self.server.data_dir, "uploads")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, safe), "wb") as f:
                f.write(file_bytes)
            info["file_name"] = safe
            info["file_size"] = len(file_bytes)
        return status, reply, info

    # -- control (loopback, --control only) ---------------------------------------

    def _control_allowed(self):
        return self.server.control and self.client_address[0] in LOOPBACK

    def _control(self, path, body):
        """GET or POST /control/clock and /control/faults. A POST must be
        JSON (a browser page cannot send that to another origin unasked)."""
        command = None
        if body is not None:
            if not self.headers.get("Content-Type", "").startswith("application/json"):
                raise BadRequest(415, "control requests are application/json")
            try:
                command = json.loads(body.decode("utf-8"))
            except (UnicodeDecodeError, ValueError):
                raise BadRequest(400, "control body is not JSON")
            if not isinstance(command, dict):
                raise BadRequest(400, "control body is not a JSON object")
        clock = self.server.clock
        try:
            if path == "/control/clock":
                if command is not None:
                    clock.advance(command.get("advance", 0))
                reply = {"now": clock.now(), "real": clock.real(), "offset": clock.offset,
                         "movable": clock.movable}
            elif path == "/control/place":
                reply = self._place(command)
            elif path == "/control/monkey":
                reply = self._monkey(command)
            elif path == "/control/dog":
                reply = self._dog(command)
            elif path == "/control/player":
                reply = self._player(command)
            elif path == "/control/friend":
                reply = self._friend(command)
            elif path == "/control/mail":
                reply = self._mail(command)
            elif path == "/control/snsfriend":
                reply = social.handle_control(self.server, command)
            elif path == "/control/charm":
                reply = self._charm(command)
            elif path == "/control/paypackage":
                reply = self._paypackage(command)
            elif path == "/control/activity":
                from .commands import activities
                reply = activities.control(self.server.store, command, clock.now())
            elif path == "/control/windmill":
                from .commands import windmill_help
                reply = windmill_help.handle_control(self.server.store, command, clock.now())
            elif path == "/control/circus":
                reply = self._circus(command)
            elif path == "/control/rewardcode":
                from .commands import giftbox
                reply = giftbox.handle_control(self.server, command)
            elif path == "/control/envelope":
                from .commands import envelopes
                reply = envelopes.handle_control(self.server, command)
            elif path == "/control/faults":
                if command is not None:
                    faults = command.get("faults")
                    if not isinstance(faults, list):
                        raise ValueError("faults is a list")
                    self.server.faults.replace([Fault.from_dict(f) for f in faults])
                reply = {"faults": self.server.faults.describe()}
            else:
                self._send(404, b"not found", "text/plain")
                return
        except (TypeError, ValueError) as e:
            reply = {"errorCode": CODE_BAD_PARAMS, "errorMsg": str(e)}
            self._send(400, json.dumps(reply).encode("utf-8"))
            return
        self._send(200, json.dumps(reply).encode("utf-8"))


    def _circus(self, command):
        """POST {"gameuid", "circusData"}: replaces a player's circus record
        (the count of the animal boxes' cycle, the treasure-box game)."""
        if command is None or not isinstance(command.get("circusData"), dict):
            raise ValueError("circusData is an object")
        store = self.server.store
        with store.transaction():
            player = store.player_by_gameuid(command.get("gameuid"))
            if player is None:
                raise ValueError("no such player")
            player["loadgame"]["circusData"] = {str(k): str(v)
                                                for k, v in command["circusData"].items()}
            store.save_player(player)
        return {"circusData": player["loadgame"]["circusData"]}

    PLACE_LISTS = ("buildings", "pasture", "activityGarbages", "zoos")

    def _place(self, command):
        """POST {"gameuid", "list", "entry"}: puts a map object on a player's
        farm (a developer's and a test's shortcut for what a purchase or an
        event would place); the next free data id unless the entry names one,
        times written "now-N" as in the seed farm. GET names the lists."""
        if command is None:
            return {"lists": list(self.PLACE_LISTS)}
        where = command.get("list")
        entry = command.get("entry")
        if where not in self.PLACE_LISTS or not isinstance(entry, dict):
            raise ValueError("list is one of %s and entry an object" % ", ".join(self.PLACE_LISTS))
        store = self.server.store
        with store.transaction():
            player = store.player_by_gameuid(command.get("gameuid"))
            if player is None:
                raise ValueError("no such player")
            loadgame = player["loadgame"]
            entries = loadgame.get(where)
            if not isinstance(entries, list):
                entries = []
                loadgame[where] = entries
            if "dataid" not in entry:
                entry["dataid"] = str(next_dataid(player))
            placed = {k: v if isinstance(v, (dict, list)) else str(v) for k, v in entry.items()}
            entries.append(resolve_times(placed, self.server.clock.now()))
            store.save_player(player)
        return {"dataid": entry["dataid"]}


    def _dog(self, command):
        """POST {"gameuid"}: gives a player the herding dog, as collecting the
        seven-day login rewards does (the seven-day record's "get" reaches 7);
        the record. GET tells what it takes."""
        if command is None:
            return {"takes": ["gameuid"]}
        store = self.server.store
        with store.transaction():
            player = store.player_by_gameuid(command.get("gameuid"))
            if player is None:
                raise ValueError("no such player")
            record = player["loadgame"].get("LoginSevenDayActivity")
            if not isinstance(record, dict):
                record = {"lastday": "0", "today": "1"}
                player["loadgame"]["LoginSevenDayActivity"] = record
            record["get"] = "7"
            store.save_player(player)
        return {"LoginSevenDayActivity": record}

    def _monkey(self, command):
        """POST {"gameuid"[, "dataid"]}: a monkey comes to a player's farm and
        sits on that workshop (or one drawn from the built workshops); the
        record. GET tells what it takes."""
        if command is None:
            return {"takes": ["gameuid", "dataid"]}
        from .commands import Refuse
        from .commands import monkey
        store = self.server.store
        with store.transaction():
            player = store.player_by_gameuid(command.get("gameuid"))
            if player is None:
                raise ValueError("no such player")
            try:
                placed = monkey.put_monkey(player, self.server.rules, self.server.clock.now(),
                                           command.get("dataid"))
            except Refuse as refused:
                raise ValueError(refused.message)
            store.save_player(player)
        return {"monkey": placed}

    PLAYER_FIELDS = ("level", "exp", "coin", "points", "giftCard")

    def _player(self, command):
        """POST {"gameuid", "login": {field: value}}: sets a player's level,
        experience, coins, cash or thank-you letters (a developer's shortcut to the features of
        higher levels). A level set without experience moves the experience
        to the level's first when it lies outside the level. GET names the fields."""
        if command is None:
            return {"fields": list(self.PLAYER_FIELDS)}
        extras = "saleItems" in command or "package" in command
        values = command.get("login", {} if extras else None)
        if not isinstance(values, dict) or not (values or extras) or any(
                k not in self.PLAYER_FIELDS or not str(v).isdigit() for k, v in values.items()):
            raise ValueError("login sets %s to whole numbers" % ", ".join(self.PLAYER_FIELDS))
        # "saleItems" {item id: cash price} replaces the player's sale list.
        sales = command.get("saleItems")
        if sales is not None and (not isinstance(sales, dict) or any(
                not str(k).isdigit() or not str(v).isdigit() for k, v in sales.items())):
            raise ValueError("saleItems maps item ids to whole cash prices")
        # "package" {item id: count} sets how many of each item the package
        # holds (0 takes it out); only items of the configuration.
        package = command.get("package")
        if package is not None and (not isinstance(package, dict) or any(
                not str(k).isdigit() or not str(v).isdigit()
                or self.server.rules.row(str(k)) is None for k, v in package.items())):
            raise ValueError("package maps configured item ids to whole counts")
        store = self.server.store
        with store.transaction():
            player = store.player_by_gameuid(command.get("gameuid"))
            if player is None:
                raise ValueError("no such player")
            player["login"].update({k: str(v) for k, v in values.items()})
            if "level" in values and "exp" not in values:
                from .commands.hud import fit_exp_to_level
                fit_exp_to_level(player["login"], self.server.rules)
            if sales is not None:
                player["loadgame"]["saleItems"] = {str(k): str(v) for k, v in sales.items()}
            if package is not None:
                from .farm import add_to_package, package_count, package_items
                for item_id, count in package.items():
                    add_to_package(player, item_id, int(count) - package_count(player, item_id))
                items = package_items(player)
                items[:] = [item for item in items if str(item.get("count")) != "0"]
            store.save_player(player)
        reply = {k: player["login"][k] for k in self.PLAYER_FIELDS}
        if sales is not None:
            reply["saleItems"] = player["loadgame"]["saleItems"]
        if package is not None:
            reply["package"] = {str(k): str(package_count(player, k)) for k in package}
        return reply

    def _mail(self, command):
        """POST {"gameuid", "from", "kind", "itemid"?, "time"?}: puts a
        friend's mail into a player's mailbox (commands/gifts.py `deliver`).
        GET names the kinds."""
        from .commands import gifts
        if command is None:
            return {"kinds": list(gifts.MAIL_KINDS)}
        store = self.server.store
        with store.transaction():
            return gifts.deliver(store, self.server.rules, command, self.server.clock.now())
    def _paypackage(self, command):
        """POST {"gameuid", "can", "seconds"}: starts the gift package offer
        for a player now, with `can` rewards, for `seconds`."""
        from .commands import paypackage
        if command is None:
            return {"fields": ["gameuid", "can", "seconds"]}
        can, seconds = command.get("can"), command.get("seconds")
        if not isinstance(can, int) or not isinstance(seconds, int) or can < 0 or seconds < 1:
            raise ValueError("can is a whole number and seconds a positive one")
        store = self.server.store
        with store.transaction():
            player = store.player_by_gameuid(command.get("gameuid"))
            if player is None:
                raise ValueError("no such player")
            data = paypackage.start(player, can, seconds, self.server.clock.now())
            store.save_player(player)
        return data

    def _charm(self, command):
        """POST {"gameuid", "charm"}: a player gains that much charm now, as
        helping on a friend's farm would (counted in this week's ranking);
        the new charm value. GET tells what it takes."""
        if command is None:
            return {"takes": ["gameuid", "charm"]}
        from .commands import charm
        amount = command.get("charm")
        if not isinstance(amount, int) or isinstance(amount, bool) or not 0 < amount <= 10000:
            raise ValueError("charm is a whole number from 1 to 10000")

        class _State:
            pass
        store = self.server.store
        with store.transaction():
            state = _State()
            state.store = store
            state.player = store.player_by_gameuid(command.get("gameuid"))
            if state.player is None:
                raise ValueError("no such player")
            value = charm.add_charm(state, amount, self.server.clock.now())
            store.save_player(state.player)
        return {"charmValue": value}

    def _friend(self, command):
        """POST {"gameuid", "uid"?, "displayname"?, "level"?}: makes a second
        player with a farm of its own (its store user id "uid", by default
        "friend-of-<gameuid>"; found again when it exists) and befriends it
        with the player, so that one person can try the friend features on
        one machine (the second game signs in with that id). GET tells what
        it takes."""
        if command is None:
            return {"takes": ["gameuid", "uid", "displayname", "level"]}
        store = self.server.store
        now = self.server.clock.now()
        uid = str(command.get("uid") or "friend-of-%s" % command.get("gameuid"))
        if not re.fullmatch(r"[A-Za-z0-9_.:-]{1,64}", uid):
            raise ValueError("uid is 1 to 64 letters, digits or _.:-")
        name = command.get("displayname")
        if name is not None and (not isinstance(name, str) or not 0 < len(name) <= 32):
            raise ValueError("displayname is a text of 1 to 32 characters")
        level = command.get("level")
        if level is not None and not str(level).isdigit():
            raise ValueError("level is a whole number")
        with store.transaction():
            player = store.player_by_gameuid(command.get("gameuid"))
            if player is None:
                raise ValueError("no such player")
            friend = store.player_by_uid(uid) or store.create_player(uid, now)
            if friend["gameuid"] == player["gameuid"]:
                raise ValueError("a player is not their own friend")
            if name is not None:
                friend["login"]["displayname"] = name
            if level is not None:
                friend["login"]["level"] = str(int(level))
                from .commands.hud import fit_exp_to_level
                fit_exp_to_level(friend["login"], self.server.rules)
            store.save_player(friend)
            store.befriend(player["gameuid"], friend["gameuid"], now)
        return {"gameuid": str(friend["gameuid"]), "uid": uid,
                "friends": [str(g) for g in store.friend_gameuids(player["gameuid"])]}


class FarmServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    stopping = False

    def handle_error(self, request, client_address):
        # A failed handshake or a connection cut short ends its own thread
        # only; it is not worth a traceback.
        if self.verbose:
            super().handle_error(request, client_address)

    def server_close(self):
        self.stopping = True
        super().server_close()


def make_server(data_dir, port=0, key_path=None, seed_path=SEED_FILE, script_path=None,
                capture_path=None, time_offset=0, max_batch_size=0, verbose=False,
                tls_cert=None, tls_key=None, rules_path=rules_module.DEFAULT_PATH,
                faults=(), control=False, socket_timeout=SOCKET_TIMEOUT, replay_keep=None,
                monkey_visits=True, support_settings=None, newbie_tutorial=False):
    os.makedirs(data_dir, exist_ok=True)
    key_path = key_path or os.path.join(data_dir, KEY_FILE_NAME)
    if not os.path.isfile(key_path):
        raise FileNotFoundError("signing key file %s is missing (./run.sh creates one)"
                                % key_path)
    salt = read_salt(key_path)
    rules = rules_module.load(rules_path)
    server = FarmServer((HOST, port), FarmHandler)
    server.tls_context = None
    if tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(tls_cert, tls_key)
        server.tls_context = context
    server.salt = salt
    server.data_dir = data_dir
    server.verbose = verbose
    server.socket_timeout = socket_timeout
    server.control = control
    server.faults = FaultPlan(faults)
    server.store = FarmStore(os.path.join(data_dir, DB_FILE_NAME), seed_path, replay_keep)
    # New players start the newbie tutorial on its own farm.
    server.store.newbie_tutorial = bool(newbie_tutorial)
    social.ensure_schema(server.store)
    # The farm's times were written by its game clock, which never runs
    # back: a clock moved before a restart stays moved (a larger offset
    # given now moves it on).
    kept = server.store.clock_offset()
    offset = int(time_offset) if kept is None else max(int(time_offset), kept)
    if offset != kept:
        server.store.save_clock_offset(offset)
    server.clock = GameClock(offset, movable=control, on_move=server.store.save_clock_offset)
    # The payment report's sign key is derived from the same salt.
    server.store.salt = salt
    server.rules = rules
    server.game = Game(server.store, rules, server.clock, max_batch_size, monkey_visits)
    server.script = Script(script_path, server.server_address[1])
    server.capture = Capture(capture_path)
    server.stats = StatsLog(data_dir)
    server.support_key = support.ticket_key(support_settings or support.SETTINGS_PATH)
    return server

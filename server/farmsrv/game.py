"""Runs the commands of verified envelopes against the farm store."""

import json
import re
import sys
import traceback

from . import commands
from .commands import ParamError, Refuse, tutorial
from .protocol import (CODE_BAD_PARAMS, CODE_RELOGIN, CODE_SERVER_FAULT, CODE_UNKNOWN_COMMAND,
                       commands_of, encode_reply, failure, success)


class State:
    """What a command sees: the envelope's user id, the session's player (a
    dict with "gameuid", "uid", "authcode", "login" and "loadgame", or None)
    and the store. Commands change `player` only in apply; it is saved after
    apply succeeds. `monkey_visits` tells whether monkeys come to farms by
    themselves when they load."""

    def __init__(self, store, envelope, player, monkey_visits=True, upload=None):
        self.store = store
        # The file of a form upload ("/upload"), None for a gateway request.
        self.upload = upload
        self.monkey_visits = monkey_visits
        self.envelope = envelope
        self.uid = str(envelope.get("uid") or "")
        self.player = player


class CheckChangedState(RuntimeError):
    pass


class Game:
    def __init__(self, store, rules, clock, max_batch_size=0, monkey_visits=True):
        self.store = store
        self.monkey_visits = monkey_visits
        self.rules = rules
        self.clock = clock
        self.max_batch_size = max_batch_size

    def now(self):
        return self.clock.now()

    def metadata(self):
        meta = {"server_time": self.now()}
        if self.max_batch_size > 0:
            meta["max_batch_size"] = self.max_batch_size
        return meta

    def answer(self, request, upload=None):
        """The reply bytes for a verified envelope. A repeat of an envelope
        (same auth key) gets the first reply. Any error rolls the request
        back and answers each command with a failure item; that reply is not
        kept, so a resend runs again."""
        authkey = request[-1][1]
        try:
            with self.store.transaction():
                stored = self.store.replies.lookup(authkey)
                if stored is not None:
                    return stored
                data = encode_reply(self.run(request, upload))
                self.store.replies.remember(authkey, data, self.clock.real())
                return data
        except Exception as e:  # noqa: BLE001 - every error becomes a refusal
            sys.stderr.write("farmserver: a request failed and was rolled back: %s\n"
                             % "".join(traceback.format_exception_only(type(e), e)).strip())
            return encode_reply(self.fault_reply(request))

    def fault_reply(self, request):
        now = self.now()
        items = []
        entries = commands_of(request)
        for name, params, _ in entries:
            items.append(failure(CODE_SERVER_FAULT, "the server could not run %s" % (name or "")))
        try:
            with self.store.transaction():
                for name, params, _ in entries:
                    self.store.log_command(now, None, name, params, 0, CODE_SERVER_FAULT)
        except Exception:  # noqa: BLE001 - the log is best effort here
            pass
        return {"response": items, "metadata": self.metadata()}

    def run(self, request, upload=None):
        now = self.now()
        entries = commands_of(request)
        gameuid_text = str(request.get("gameuid") or "")
        authcode_text = str(request.get("authcode") or "0")
        session = None
        if re.fullmatch(r"\d{1,18}", gameuid_text):
            session = self.store.player_by_gameuid(int(gameuid_text))
        authorised = (session is not None and session["authcode"] != 0 and
                      str(session["authcode"]) == authcode_text)
        handlers = [commands.handler(name) for name, _, _ in entries]
        if any(h is None or h.needs_login for h in handlers) and not authorised:
            for name, params, _ in entries:
                self.store.log_command(now, None, name, commands.loggable(name, params), 0,
                                       CODE_RELOGIN)
            return {"errorCode": CODE_RELOGIN, "errorMsg": "session expired, log in again",
                    "metadata": self.metadata()}
        state = State(self.store, request, session if authorised else None,
                      self.monkey_visits, upload)
        items = []
        for (name, raw, _), handler in zip(entries, handlers):
            item = self.run_one(state, name, raw, handler, now)
            player = state.player
            if item["status"] == 0:
                sys.stderr.write("farmserver: %s refused for player %s (code %s): %s\n"
                                 % (name, player["gameuid"] if player else "-",
                                    item.get("errorCode"), item.get("errorMsg")))
            self.store.log_command(now, player["gameuid"] if player else None, name,
                                   commands.loggable(name, raw), item["status"],
                                   item.get("errorCode"))
            items.append(item)
        return {"response": items, "metadata": self.metadata()}

    def run_one(self, state, name, raw, handler, now):
        if handler is None:
            return failure(CODE_UNKNOWN_COMMAND, "unknown command: %s" % (name or ""))
        try:
            params = handler.read_params(raw)
        except ParamError as e:
            return failure(CODE_BAD_PARAMS, "%s: %s" % (name, e))
        before = json.dumps(state.player, sort_keys=True)
        try:
            refusal = handler.check(state, params, self.rules)
        except Refuse as e:
            refusal = (e.code, e.message)
        if json.dumps(state.player, sort_keys=True) != before:
            raise CheckChangedState("%s changed the player in its check" % name)
        if refusal:
            return failure(refusal[0], refusal[1])
        try:
            with self.store.savepoint():
                data = handler.apply(state, params, self.rules, now)
                if params.get("guideKey1"):
                    tutorial.count_guide_key(state.player, params["guideKey1"])
                if state.player is not None and json.dumps(state.player,
                                                           sort_keys=True) != before:
                    self.store.save_player(state.player)
        except Refuse as e:
            state.player = json.loads(before)
            return failure(e.code, e.message)
        return success(data)

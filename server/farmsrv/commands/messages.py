"""Farm message boards: every farm has a board on which its owner and the
owner's friends leave short messages ("user/Message" with "type" "get",
"getNew", "send" or "del").

Who sees what:
- a board is read by its owner and the owner's friends (neighbours are
  everyone's friends);
- a private message is read only by the board's owner and its author; every
  other reader gets it with its text, author id and name left out (the game
  shows such a record as a whisper);
- only the board's owner deletes messages from the board.

A text is at most 80 UTF-16 units long (what the game's counter counts) and
not empty. Texts are kept and answered as they were written; the game shows
them as plain text.

Other modules leave a note on a board with `add_board_message` (a charm
gift's note, a helper at the well)."""

from . import Command, Param, Refuse, command
from .friends import are_friends, record as friend_record

CODE_NOT_A_FRIEND = 9945    # the board of a farm that is no friend of the player's
CODE_NO_FARM = 9946         # no farm with that game user id
CODE_NOT_OWN_BOARD = 9947   # counting new messages on another farm's board
CODE_TOO_LONG = 9948        # a text of more than 80 UTF-16 units
CODE_EMPTY = 9949           # an empty text
CODE_NO_MESSAGE = 9950      # deleting a message the board does not have
CODE_NOT_YOUR_BOARD = 9951  # deleting from another farm's board

MAX_UNITS = 80
# Messages a board keeps; the oldest go first.
BOARD_KEEP = 200
# The kinds of board message: written by a player, or a note another feature
# leaves (a charm gift's note begins with "Present:").
KINDS = ("player", "gift", "note")
TYPES = ("get", "getNew", "send", "del")


def utf16_units(text):
    """The length of a text in UTF-16 code units (a character outside the
    basic plane counts 2)."""
    return len(text.encode("utf-16-le")) // 2


def _table(db):
    db.execute("CREATE TABLE IF NOT EXISTS board_messages ("
               "id INTEGER PRIMARY KEY AUTOINCREMENT, "
               "board INTEGER NOT NULL, author INTEGER NOT NULL, text TEXT NOT NULL, "
               "private INTEGER NOT NULL, kind TEXT NOT NULL, at INTEGER NOT NULL)")
    db.execute("CREATE INDEX IF NOT EXISTS board_messages_board ON board_messages (board, id)")


def add_board_message(store, to_gameuid, from_gameuid, text, now, kind="note", private=False):
    """Leaves `text` on the board of `to_gameuid`, written by `from_gameuid`;
    the new message's id. Raises Refuse for an empty or too long text."""
    text = str(text)
    if kind not in KINDS:
        raise ValueError("unknown message kind %r" % (kind,))
    if text == "":
        raise Refuse(CODE_EMPTY, "an empty message")
    if utf16_units(text) > MAX_UNITS:
        raise Refuse(CODE_TOO_LONG, "a message is at most %d characters" % MAX_UNITS)
    db = store.db
    _table(db)
    cur = db.execute("INSERT INTO board_messages (board, author, text, private, kind, at) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     (int(to_gameuid), int(from_gameuid), text, 1 if private else 0, kind,
                      int(now)))
    db.execute("DELETE FROM board_messages WHERE board = ? AND id NOT IN "
               "(SELECT id FROM board_messages WHERE board = ? ORDER BY id DESC LIMIT ?)",
               (int(to_gameuid), int(to_gameuid), BOARD_KEEP))
    return cur.lastrowid


def board_messages(store, board):
    """(id, author, text, private, kind, at) of a board, oldest first."""
    _table(store.db)
    return store.db.execute("SELECT id, author, text, private, kind, at FROM board_messages "
                            "WHERE board = ? ORDER BY id", (int(board),)).fetchall()


def _may_read(store, reader, board, now):
    if int(reader) == int(board):
        return
    if store.player_by_gameuid(int(board)) is None:
        raise Refuse(CODE_NO_FARM, "no such farm")
    if not are_friends(store, reader, board, now):
        raise Refuse(CODE_NOT_A_FRIEND, "that farm is no friend's")


def _record(row, reader, board, players):
    mid, author, text, private, _kind, at = row
    rec = {"id": str(mid), "t": str(at), "p": "1" if private else "0"}
    if private and int(reader) not in (int(board), int(author)):
        # Withheld: neither the text nor who wrote it.
        rec.update({"m": "", "u": "", "g": "", "isvip": "0"})
        return rec
    player = players.get(int(author))
    login = player["login"] if player else {}
    rec.update({"m": text, "u": str(login.get("displayname", "") or "null"), "g": str(author),
                "isvip": str(login.get("isvip", "0") or "0")})
    return rec


def _album_player(player):
    rec = friend_record(player)
    album = player["loadgame"].get("user_album", player["login"].get("user_album"))
    if album is not None:
        rec["user_album"] = album
    return rec


@command("user/Message", params={
    "type": Param(str, choices=TYPES),
    "gameuid": Param(int, min=1),
    "starttime": Param(int, required=False, default=0),
    "msg": Param(str, required=False, default=""),
    "private": Param(bool, required=False, default=False),
    "id": Param(int, required=False, default=0),
})
class Message(Command):
    def check(self, state, params, rules):
        kind, board, me = params["type"], params["gameuid"], int(state.player["gameuid"])
        if kind == "send":
            if params["msg"] == "":
                raise Refuse(CODE_EMPTY, "an empty message")
            if utf16_units(params["msg"]) > MAX_UNITS:
                raise Refuse(CODE_TOO_LONG, "a message is at most %d characters" % MAX_UNITS)
        if kind == "getNew" and board != me:
            raise Refuse(CODE_NOT_OWN_BOARD, "new messages are counted on the own board only")
        if kind == "del":
            if board != me:
                raise Refuse(CODE_NOT_YOUR_BOARD, "only the board's owner deletes")
            _table(state.store.db)
            row = state.store.db.execute("SELECT board FROM board_messages WHERE id = ?",
                                         (params["id"],)).fetchone()
            if row is None or int(row[0]) != me:
                raise Refuse(CODE_NO_MESSAGE, "no such message on the board")

    def apply(self, state, params, rules, now):
        kind, board, me = params["type"], params["gameuid"], int(state.player["gameuid"])
        store = state.store
        if kind == "get":
            _may_read(store, me, board, now)
            rows = board_messages(store, board)
            players = {}
            for author in {int(r[1]) for r in rows}:
                player = state.player if author == me else store.player_by_gameuid(author)
                if player is not None:
                    players[author] = player
            msgs = {}
            authors = {}
            for row in rows:
                rec = _record(row, me, board, players)
                msgs[str(len(msgs))] = rec
                if rec["g"] and int(rec["g"]) in players:
                    authors[rec["g"]] = _album_player(players[int(rec["g"])])
            return {"msgs": msgs, "albumPlayers": authors}
        if kind == "getNew":
            rows = [r for r in board_messages(store, me)
                    if int(r[5]) > params["starttime"] and int(r[1]) != me]
            return {str(i): {"id": str(r[0])} for i, r in enumerate(rows)}
        if kind == "send":
            _may_read(store, me, board, now)
            mid = add_board_message(store, board, me, params["msg"], now, kind="player",
                                    private=params["private"])
            return {"m": params["msg"], "id": str(mid)}
        store.db.execute("DELETE FROM board_messages WHERE id = ? AND board = ?",
                         (params["id"], me))
        return {"id": str(params["id"])}

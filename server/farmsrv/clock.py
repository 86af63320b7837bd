"""The game clock: the real clock plus an offset that can only grow.

Off by default: the offset given at start stays. With the clock control on
(tests, or by hand on loopback) it can be moved forward, so growing,
withering and production can be seen without waiting. The farm keeps the
offset (see web.make_server): a restart goes on from the moved clock.
Envelopes are still checked against the real clock (see
protocol.verify_envelope)."""

import threading
import time


class GameClock:
    def __init__(self, offset=0, movable=False, real=time.time, on_move=None):
        self._offset = int(offset)
        self.movable = movable
        self._real = real
        self._lock = threading.Lock()
        # Called with the new offset after every move (the farm keeps it).
        self._on_move = on_move

    def real(self):
        return int(self._real())

    def now(self):
        with self._lock:
            return self.real() + self._offset

    @property
    def offset(self):
        with self._lock:
            return self._offset

    def advance(self, seconds):
        """Moves the game clock `seconds` forward; ValueError when the clock
        is not movable or `seconds` is negative (time never runs back)."""
        if not self.movable:
            raise ValueError("the game clock is not movable (start with --game-clock)")
        seconds = int(seconds)
        if seconds < 0:
            raise ValueError("the game clock only moves forward")
        with self._lock:
            self._offset += seconds
            offset = self._offset
        if self._on_move is not None:
            self._on_move(offset)
        return offset

"""Fault injection: the server misbehaves on purpose so the client's failure
paths can be driven against the real server.

A fault is one of
  drop     read the request, do not run it, answer nothing, and close the
           connection after `seconds` (default 30: past the client's time-out)
  delay    wait `seconds` (default 5), then answer normally
  5xx      answer HTTP `status` (default 503) without running the request
  garbage  answer 200 with bytes that are not a reply
  close    close the connection without an answer
with `count` (how many requests it hits; default 1, -1 for every one),
`command` (only requests holding this command; default any) and `after`
(true: the request runs first and its reply is lost or late; default false:
it does not run). Faults hit gateway requests only, first matching first.

On the command line: --fault KIND[:key=value,...], repeatable, e.g.
  --fault 5xx:status=504,count=2 --fault close:command=LoginNew,after=1
On loopback with --control: POST /control/faults {"faults": [{"kind": ...}]}
replaces the list ([] clears it); GET /control/faults shows it.
"""

import threading

KINDS = ("drop", "delay", "5xx", "garbage", "close")
GARBAGE = b"<html><body>Bad gateway</body></html>\x00\xff{\"response\":["


class Fault:
    def __init__(self, kind, count=1, command=None, seconds=None, status=503, after=False):
        if kind not in KINDS:
            raise ValueError("unknown fault %r (one of %s)" % (kind, ", ".join(KINDS)))
        self.kind = kind
        self.count = int(count)
        if self.count == 0 or self.count < -1:
            raise ValueError("a fault's count is positive or -1 (every request)")
        self.command = str(command) if command else None
        default_seconds = {"drop": 30.0, "delay": 5.0}.get(kind, 0.0)
        self.seconds = float(seconds) if seconds is not None else default_seconds
        if not 0 <= self.seconds <= 600:
            raise ValueError("a fault's seconds lie between 0 and 600")
        self.status = int(status)
        if not 500 <= self.status <= 599:
            raise ValueError("a 5xx fault's status lies between 500 and 599")
        self.after = after in (True, 1, "1", "true", "yes")

    @classmethod
    def from_dict(cls, entry):
        if not isinstance(entry, dict) or "kind" not in entry:
            raise ValueError("a fault is an object with a kind")
        unknown = set(entry) - {"kind", "count", "command", "seconds", "status", "after"}
        if unknown:
            raise ValueError("unknown fault fields: %s" % ", ".join(sorted(unknown)))
        return cls(**entry)

    @classmethod
    def parse(cls, text):
        """KIND[:key=value,...] as on the command line."""
        kind, _, rest = text.partition(":")
        fields = {}
        for part in filter(None, rest.split(",")):
            key, sep, value = part.partition("=")
            if not sep:
                raise ValueError("fault option %r is not key=value" % part)
            fields[key.strip()] = value.strip()
        return cls.from_dict(dict(fields, kind=kind.strip()))

    def to_dict(self):
        return {"kind": self.kind, "count": self.count, "command": self.command,
                "seconds": self.seconds, "status": self.status, "after": self.after}

    def matches(self, commands):
        return self.command is None or self.command in commands


class FaultPlan:
    def __init__(self, faults=()):
        self.lock = threading.Lock()
        self.faults = list(faults)

    def replace(self, faults):
        with self.lock:
            self.faults = list(faults)

    def describe(self):
        with self.lock:
            return [f.to_dict() for f in self.faults]

    def take(self, commands):
        """The first fault matching a request with these command names, used
        up by one; None when none matches."""
        with self.lock:
            for fault in self.faults:
                if fault.matches(commands):
                    if fault.count > 0:
                        fault.count -= 1
                        if fault.count == 0:
                            self.faults.remove(fault)
                    return fault
        return None

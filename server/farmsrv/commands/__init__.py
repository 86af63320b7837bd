"""The command registry: one handler class per command, registered by name.

    from farmsrv.commands import Command, Param, Refuse, command

    @command("EnergyCmd", params={"action": Param(str, choices=("refresh",))})
    class EnergyCmd(Command):
        def check(self, state, params, rules):
            ...   # a refusal: return (code, message) or raise Refuse; never change state
        def apply(self, state, params, rules, now):
            return {...}   # the reply item's data

Declared parameters are read before `check`: a missing or mistyped one gives
a failure item (CODE_BAD_PARAMS) and the command does not run. Undeclared
ones are ignored. Every module of this package is imported on first use, so
a new subsystem is one new file here.
"""

import importlib
import pkgutil
import re

from ..protocol import CODE_BAD_PARAMS, JsonObject, RawNumber, to_plain, value_text

_REGISTRY = {}
_loaded = False


class Refuse(Exception):
    """Raised by check or apply: the command is refused with this code; what
    apply changed before raising is undone."""

    def __init__(self, code, message):
        super().__init__(message)
        self.code = code
        self.message = message


class ParamError(Exception):
    pass


_MISSING = object()


class Param:
    """A declared parameter: its type (str, int, float, bool, list, dict or
    object for any value), whether it is required, its default, and optional
    bounds (min/max for numbers, choices for any type, max_length for text)."""

    def __init__(self, kind, required=True, default=None, min=None, max=None, choices=None,
                 max_length=None):
        if kind not in (str, int, float, bool, list, dict, object):
            raise TypeError("unsupported parameter type %r" % (kind,))
        self.kind = kind
        self.required = required and default is None
        self.default = default
        self.min = min
        self.max = max
        self.choices = tuple(choices) if choices is not None else None
        self.max_length = max_length

    def read(self, name, raw):
        if raw is _MISSING:
            if self.required:
                raise ParamError("%s is missing" % name)
            return self.default
        value = self._convert(name, raw)
        if self.min is not None and value < self.min:
            raise ParamError("%s is below %s" % (name, self.min))
        if self.max is not None and value > self.max:
            raise ParamError("%s is above %s" % (name, self.max))
        if self.choices is not None and value not in self.choices:
            raise ParamError("%s is not one of %s" % (name, ", ".join(map(str, self.choices))))
        if self.max_length is not None and len(value) > self.max_length:
            raise ParamError("%s is longer than %d" % (name, self.max_length))
        return value

    def _convert(self, name, raw):
        kind = self.kind
        if kind is object:
            return to_plain(raw)
        if kind is str:
            # Numbers are texts on the wire as far as the signature goes.
            if isinstance(raw, str):
                return str(raw)
        elif kind is int:
            text = raw if isinstance(raw, str) else None
            if text is not None and re.fullmatch(r"-?[0-9]{1,18}", text):
                return int(text)
        elif kind is float:
            if isinstance(raw, str) and re.fullmatch(r"-?[0-9]{1,18}(\.[0-9]{1,18})?", raw):
                return float(raw)
        elif kind is bool:
            if raw is True or raw is False:
                return raw
            if isinstance(raw, str) and value_text(raw) in ("0", "1"):
                return value_text(raw) == "1"
        elif kind is list:
            if isinstance(raw, list) and not isinstance(raw, JsonObject):
                return to_plain(raw)
        elif kind is dict:
            if isinstance(raw, JsonObject):
                return to_plain(raw)
        raise ParamError("%s is not %s" % (name, {str: "a text", int: "an integer",
                                                  float: "a number", bool: "a flag",
                                                  list: "a list", dict: "an object"}[kind]))


def _param(declared):
    return declared if isinstance(declared, Param) else Param(declared)


class Command:
    """Base of a command handler. `needs_login` False lets the command run
    without a session (the login itself)."""

    name = None
    params = {}
    needs_login = True
    # Parameters the command log keeps masked (tokens, signs, order keys).
    secret_params = ()

    def read_params(self, raw):
        """The declared parameters of a command entry's params object, as a
        dict; ParamError on the first missing or mistyped one."""
        values = {}
        for key, param in self.params.items():
            raw_value = raw.get(key, _MISSING) if isinstance(raw, JsonObject) else _MISSING
            values[key] = param.read(key, raw_value)
        return values

    def check(self, state, params, rules):
        return None

    def apply(self, state, params, rules, now):
        raise NotImplementedError


def command(name, params=None, needs_login=True):
    """Class decorator: registers one instance of the class under `name`."""

    def register(cls):
        if name in _REGISTRY:
            raise ValueError("command %s is registered twice (%s, %s)"
                             % (name, type(_REGISTRY[name]).__name__, cls.__name__))
        cls.name = name
        cls.params = {k: _param(v) for k, v in (params or {}).items()}
        cls.needs_login = needs_login
        _REGISTRY[name] = cls()
        return cls

    return register


def load_all():
    """Imports every command module of this package (once)."""
    global _loaded
    if not _loaded:
        _loaded = True
        for module in pkgutil.iter_modules(__path__):
            importlib.import_module(__name__ + "." + module.name)


def handler(name):
    """The registered handler of a command name, or None."""
    load_all()
    return _REGISTRY.get(name) if isinstance(name, str) else None


def loggable(name, raw):
    """The params of a command entry as the command log may keep them: the
    values of a command's `secret_params` (store tokens, signs) masked."""
    command = handler(name)
    secret = getattr(command, "secret_params", ()) if command is not None else ()
    if not secret or not isinstance(raw, JsonObject):
        return raw
    return JsonObject((k, "***" if k in secret else v) for k, v in raw)


def names():
    load_all()
    return sorted(_REGISTRY)


__all__ = ["CODE_BAD_PARAMS", "Command", "Param", "ParamError", "Refuse", "command", "handler",
           "loggable", "names", "RawNumber"]

"""The local game server of TillKeep Farm, as a package.

  protocol.py   the envelope: parse (order, duplicates), verify, time window,
                replay cache, reply shape
  store.py      the farms in SQLite: one writer, one transaction per request
  rules.py      the configuration document the game reads, loaded once
  clock.py      the game clock (movable forward only under --control)
  faults.py     fault injection (drop, delay, 5xx, garbage, close)
  game.py       runs a verified envelope's commands through the registry
  commands/     one module per subsystem, one handler class per command
  web.py        HTTP: gateway, uploads, support, health, control, scripts
  main.py       the command line (server/farmserver.py)

See server/README.md for adding a command.
"""

"""The command line of the local game server (server/farmserver.py)."""

import argparse
import http.client
import json
import os
import sys

from . import rules as rules_module
from .faults import Fault
from .protocol import EnvelopeError, read_salt, verify_envelope
from .web import HOST, SEED_FILE, default_data_dir, make_server

USAGE = """\
  python3 server/farmserver.py [--data-dir DIR] [--port N] [--port-file F] [...]
  python3 server/farmserver.py verify --key FILE BODIES   (one body a line)
  python3 server/farmserver.py control --port N clock [advance SECONDS]
  python3 server/farmserver.py control --port N faults [clear | FAULT ...]
  python3 server/farmserver.py control --port N monkey GAMEUID [DATAID]
  python3 server/farmserver.py control --port N dog GAMEUID
"""


def _verify(argv):
    parser = argparse.ArgumentParser(prog="farmserver.py verify")
    parser.add_argument("--key", required=True)
    parser.add_argument("bodies")
    args = parser.parse_args(argv)
    salt = read_salt(args.key)
    with open(args.bodies, "rb") as f:
        for line in f.read().split(b"\n"):
            if not line:
                continue
            try:
                verify_envelope(line, salt)
                print("ok")
            except EnvelopeError as e:
                print("refused " + e.message)
    return 0


def _control(argv):
    """Moves the clock, sets faults, brings a monkey, gives the herding dog or
    makes a befriended second player (a server started with --control)."""
    parser = argparse.ArgumentParser(prog="farmserver.py control")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("what", choices=("clock", "faults", "monkey", "dog", "friend"))
    parser.add_argument("args", nargs="*")
    args = parser.parse_args(argv)
    body = None
    if args.what == "clock" and args.args:
        if args.args[0] != "advance" or len(args.args) != 2:
            parser.error("clock takes: advance SECONDS")
        body = {"advance": int(args.args[1])}
    elif args.what == "faults" and args.args:
        faults = [] if args.args == ["clear"] else [
            Fault.parse(text).to_dict() for text in args.args]
        body = {"faults": faults}
    elif args.what == "monkey" and args.args:
        if len(args.args) > 2:
            parser.error("monkey takes: GAMEUID [DATAID]")
        body = {"gameuid": int(args.args[0])}
        if len(args.args) == 2:
            body["dataid"] = int(args.args[1])
    elif args.what == "dog" and args.args:
        if len(args.args) != 1:
            parser.error("dog takes: GAMEUID")
        body = {"gameuid": int(args.args[0])}
    elif args.what == "friend" and args.args:
        if len(args.args) > 3:
            parser.error("friend takes: GAMEUID [UID [NAME]]")
        body = {"gameuid": int(args.args[0])}
        if len(args.args) > 1:
            body["uid"] = args.args[1]
        if len(args.args) > 2:
            body["displayname"] = args.args[2]
    conn = http.client.HTTPConnection(HOST, args.port, timeout=10)
    try:
        if body is None:
            conn.request("GET", "/control/" + args.what)
        else:
            conn.request("POST", "/control/" + args.what, body=json.dumps(body),
                         headers={"Content-Type": "application/json"})
        resp = conn.getresponse()
        text = resp.read().decode("utf-8", "replace")
    except OSError as e:
        sys.stderr.write("farmserver: cannot reach the server on port %d: %s\n" % (args.port, e))
        return 1
    finally:
        conn.close()
    if resp.status == 404:
        sys.stderr.write("farmserver: the server takes no control requests (start it with "
                         "--control)\n")
        return 1
    print(text)
    return 0 if resp.status == 200 else 1


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv and argv[0] == "verify":
        return _verify(argv[1:])
    if argv and argv[0] == "control":
        return _control(argv[1:])

    parser = argparse.ArgumentParser(description="TillKeep Farm local game server",
                                     usage=USAGE)
    parser.add_argument("--data-dir", default=default_data_dir())
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--port-file", help="write the bound port here once listening")
    parser.add_argument("--key", help="signing key file (default: DATA_DIR/signing.key)")
    parser.add_argument("--seed", default=SEED_FILE)
    parser.add_argument("--rules", default=rules_module.DEFAULT_PATH,
                        help="the configuration document the game reads")
    parser.add_argument("--script")
    parser.add_argument("--capture")
    parser.add_argument("--time-offset", type=int, default=0,
                        help="seconds added to the game clock")
    parser.add_argument("--max-batch-size", type=int, default=0)
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--tls-cert", help="serve HTTPS with this certificate (PEM)")
    parser.add_argument("--tls-key", help="the certificate's private key (PEM)")
    parser.add_argument("--fault", action="append", default=[], metavar="KIND[:k=v,...]",
                        help="inject a fault (drop, delay, 5xx, garbage, close); repeatable")
    parser.add_argument("--control", action="store_true",
                        help="accept control requests on loopback: move the game clock "
                             "forward, set faults")
    parser.add_argument("--newbie-tutorial", action="store_true",
                        help="new players start the newbie tutorial on its farm")
    parser.add_argument("--no-monkey-visits", action="store_true",
                        help="monkeys come only through the control request, not when a "
                             "farm loads")
    args = parser.parse_args(argv)
    try:
        faults = [Fault.parse(text) for text in args.fault]
        server = make_server(args.data_dir, args.port, args.key, args.seed, args.script,
                             args.capture, args.time_offset, args.max_batch_size, args.verbose,
                             args.tls_cert, args.tls_key, rules_path=args.rules, faults=faults,
                             control=args.control,
                             monkey_visits=not args.no_monkey_visits,
                             newbie_tutorial=args.newbie_tutorial)
    except (OSError, ValueError) as e:
        sys.stderr.write("farmserver: %s\n" % e)
        return 1
    port = server.server_address[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    print("farmserver listening on %s://%s:%d/ (data in %s)"
          % ("https" if args.tls_cert else "http", HOST, port, args.data_dir), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0

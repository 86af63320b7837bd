"""Static web files of the local game server: the help pages the game shows in
its web view and the pictures its avatars load.

GET /web/<name> answers the file <name> from the data directory's "web"
folder (pictures a test or a developer puts there) or, when it is not
there, from the pages shipped with the server (server/web/). Names are
plain file names or sub-folders of them: letters, digits, "_", "-" and ".",
no hidden names and no way out of the two folders."""

import os
import re

PREFIX = "/web/"
SHIPPED = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "web")
MAX_FILE = 8 * 1024 * 1024

_SEGMENT = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.-]*$")
_TYPES = {".html": "text/html; charset=utf-8", ".htm": "text/html; charset=utf-8",
          ".css": "text/css", ".png": "image/png", ".jpg": "image/jpeg",
          ".jpeg": "image/jpeg", ".txt": "text/plain; charset=utf-8"}


def handles(path):
    return path.startswith(PREFIX)


def _resolve(root, name):
    segments = name.split("/")
    if not segments or any(not _SEGMENT.match(s) or ".." in s for s in segments):
        return None
    root = os.path.realpath(root)
    full = os.path.realpath(os.path.join(root, *segments))
    if not full.startswith(root + os.sep) or not os.path.isfile(full):
        return None
    return full


# The help page's FAQ, one page per language; a language without a page
# gets the English one.
FAQ_DIR = "faq/"
FAQ_FALLBACK = "faq/en.html"


def _candidates(name):
    """The file names a request name may stand for: itself, the page of an
    extension-less name, and the English FAQ for a missing FAQ language."""
    names = [name]
    if name and "." not in name.rsplit("/", 1)[-1]:
        names.append(name + ".html")
        if name.startswith(FAQ_DIR) and name.count("/") == 1:
            names.append(FAQ_FALLBACK)
    return names


# The animal house's FAQ as the game asks it: one page per language under
# the game web server's public path, English for a language without one.
ANIMAL_FAQ_PATH = "/latest/public/animalFaq.php"
_LANGUAGE = re.compile(r"^[A-Za-z]{2,3}(_[A-Za-z]{2,4})?$")


def serve_animal_faq(data_dir, query):
    """(status, body bytes, content type) of the animal FAQ for the "lang"
    of a query text; an unknown or malformed language gets the English page."""
    lang = ""
    for pair in (query or "").split("&"):
        key, _, value = pair.partition("=")
        if key == "lang":
            lang = value
    if not _LANGUAGE.match(lang):
        lang = "en"
    status, body, kind = serve(data_dir, PREFIX + "animalfaq/" + lang + ".html")
    if status == 404:
        status, body, kind = serve(data_dir, PREFIX + "animalfaq/en.html")
    return status, body, kind


def serve(data_dir, path):
    """(status, body bytes, content type) for a GET of `path`."""
    name = path.split("?", 1)[0][len(PREFIX):]
    for root, candidate in [(r, c) for c in _candidates(name)
                            for r in (os.path.join(data_dir, "web"), SHIPPED)]:
        full = _resolve(root, candidate)
        if full is None:
            continue
        if os.path.getsize(full) > MAX_FILE:
            return 404, b"not found", "text/plain"
        with open(full, "rb") as f:
            body = f.read()
        kind = _TYPES.get(os.path.splitext(full)[1].lower(), "application/octet-stream")
        return 200, body, kind
    return 404, b"not found", "text/plain"

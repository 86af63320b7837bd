#!/usr/bin/env python3
"""Writes the help page's FAQ, one HTML page per language, from
tools/faq/faq.txt into server/web/faq/<language>.html, and the animal
house's FAQ from tools/faq/animalfaq.txt into
server/web/animalfaq/<language>.html (the local server serves them under
/web/faq/<language> and /latest/public/animalFaq.php?lang=<language>; the game's setting "faq_url_base"
points there).

    python3 tools/faq/make_faq.py [--check]

The output depends only on the source."""

import html
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.join(os.path.dirname(os.path.dirname(HERE)), "server", "web")
# (source, output folder) of each FAQ.
PAGES = [(os.path.join(HERE, "faq.txt"), os.path.join(WEB, "faq")),
         (os.path.join(HERE, "animalfaq.txt"), os.path.join(WEB, "animalfaq"))]

STYLE = """body { background: #fff6df; color: #5c4017; font-family: sans-serif; margin: 12px; font-size: 15px; }
h1 { color: #3f7d1e; font-size: 22px; margin: 0 0 8px 0; }
h2 { color: #8a5a1c; font-size: 17px; margin: 14px 0 4px 0; }
p { margin: 0 0 6px 0; }"""


def parse(text):
    """{language: (title, [(question, answer), ...])} in source order."""
    pages, lang = {}, None
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            lang = line[1:-1]
            if lang in pages:
                raise ValueError("line %d: language %s twice" % (number, lang))
            pages[lang] = ["", []]
            continue
        if lang is None:
            raise ValueError("line %d: text before the first language" % number)
        page = pages[lang]
        if line.startswith("title ="):
            page[0] = line[len("title ="):].strip()
        elif line.startswith("Q:"):
            page[1].append([line[2:].strip(), ""])
        elif line.startswith("A:"):
            if not page[1] or page[1][-1][1]:
                raise ValueError("line %d: an answer without its question" % number)
            page[1][-1][1] = line[2:].strip()
        else:
            raise ValueError("line %d: not a title, question or answer" % number)
    for lang, (title, entries) in pages.items():
        if not title or not entries or any(not a for _, a in entries):
            raise ValueError("language %s: a title and answered questions are needed" % lang)
    return {lang: (title, [tuple(e) for e in entries]) for lang, (title, entries) in pages.items()}


def render(lang, title, entries):
    out = ["<!DOCTYPE html>", '<html lang="%s">' % html.escape(lang.replace("_", "-")), "<head>",
           '<meta charset="utf-8">', "<title>%s</title>" % html.escape(title),
           "<style>", STYLE, "</style>", "</head>", "<body>",
           "<h1>%s</h1>" % html.escape(title)]
    for question, answer in entries:
        out.append("<h2>%s</h2>" % html.escape(question))
        out.append("<p>%s</p>" % html.escape(answer))
    out += ["</body>", "</html>", ""]
    return "\n".join(out)


def main(argv):
    check = "--check" in argv
    stale = []
    for source, out in PAGES:
        with open(source, encoding="utf-8") as f:
            pages = parse(f.read())
        os.makedirs(out, exist_ok=True)
        for lang, (title, entries) in sorted(pages.items()):
            path = os.path.join(out, lang + ".html")
            body = render(lang, title, entries)
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old == body:
                continue
            if check:
                stale.append(path)
            else:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(body)
                print(path)
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

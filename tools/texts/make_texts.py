#!/usr/bin/env python3
"""Writes the language files Resources/text_<code>.xml from texts.txt.

    tools/texts/make_texts.py [--out Resources] [--check] [--missing]

Each file is <localization><texts><text key=".." value=".."/>...</texts>
</localization>, the key first and the text second (the game reads them by
position). "coin" and "points" come first so that "{coin}" and "{points}" in
later texts are filled in; the other keys follow in alphabetical order.
Texts are escaped for the game's reader: a backslash becomes "\\\\", "<"
becomes "\\<" (otherwise it would start mark-up) and a line break "\\n".

Every language of the game gets its file. A key needs its English text; a
language without a translation of a key shows the English text in its file.

--check compares the files with what would be written and fails when they
differ (the tests' way of keeping them in step with the source).
--missing lists, per language, the keys that still fall back to English.
"""
import argparse
import os
import re
import sys
from xml.sax.saxutils import quoteattr

FIRST = ["coin", "points"]
# The game's languages, in the order of its language choice.
LANGUAGES = ["en", "zh_tw", "zh_cn", "de", "it", "ja", "ko", "nl", "pl", "pt", "tr", "ru", "th",
             "es", "fr"]
PLACEHOLDER = re.compile(r"\{\d+\}")


def read_texts(path):
    texts = {}  # key -> {code: text}
    key = None
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            m = re.fullmatch(r"\s*\[([^\]\s]+(?: [^\]\s]+)*)\]\s*", line)
            if m:
                key = m.group(1)
                if key in texts:
                    sys.exit("%s:%d: key %s twice" % (path, lineno, key))
                texts[key] = {}
                continue
            m = re.fullmatch(r"\s*([a-z_]+)\s*=\s?(.*)", line)
            if not m or key is None:
                sys.exit("%s:%d: expected [key] or code = text" % (path, lineno))
            code, text = m.group(1), m.group(2)
            if code in texts[key]:
                sys.exit("%s:%d: %s of %s twice" % (path, lineno, code, key))
            texts[key][code] = text.replace("\\n", "\n")
    unknown = sorted({c for by_code in texts.values() for c in by_code} - set(LANGUAGES))
    if unknown:
        sys.exit("%s: texts in languages the game does not have: %s" % (path, ", ".join(unknown)))
    codes = list(LANGUAGES)
    for k, by_code in texts.items():
        if "en" not in by_code:
            sys.exit("%s: %s has no English text" % (path, k))
        marks = {c: sorted(set(PLACEHOLDER.findall(t))) for c, t in by_code.items()}
        if len({tuple(m) for m in marks.values()}) > 1:
            sys.exit("%s: %s has different placeholders per language: %s" % (path, k, marks))
    return texts, codes


def escape_for_reader(text):
    return text.replace("\\", "\\\\").replace("<", "\\<").replace("\n", "\\n")


def render(texts, code):
    keys = [k for k in FIRST if k in texts] + sorted(k for k in texts if k not in FIRST)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Written by tools/texts/make_texts.py from tools/texts/texts.txt. -->",
             "<localization>", "  <texts>"]
    for k in keys:
        lines.append("    <text key=%s value=%s/>" %
                     (quoteattr(k), quoteattr(escape_for_reader(texts[k].get(code, texts[k]["en"])),
                                              {"\n": "&#10;", "\t": "&#9;"})))
    lines += ["  </texts>", "</localization>", ""]
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", default=os.path.join(here, "texts.txt"))
    ap.add_argument("--out", default=os.path.join(root, "Resources"))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--missing", action="store_true")
    args = ap.parse_args()
    texts, codes = read_texts(args.source)
    if args.missing:
        for code in codes:
            keys = sorted(k for k, by_code in texts.items() if code not in by_code)
            print("%s: %d of %d keys in English%s" % (code, len(keys), len(texts),
                                                     (": " + ", ".join(keys)) if keys else ""))
        return
    stale = []
    for code in codes:
        path = os.path.join(args.out, "text_%s.xml" % code)
        body = render(texts, code)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != body:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(body)
            print(path)
    if stale:
        sys.exit("out of date (run tools/texts/make_texts.py): " + ", ".join(stale))


if __name__ == "__main__":
    main()

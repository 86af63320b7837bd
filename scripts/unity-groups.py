#!/usr/bin/env python3
"""Groups a target's sources into unity batches for the sanitizer builds.

  unity-groups.py [--size N] [--sources LIST] [--in-order] SOURCE_ROOT OUT_DIR

Reads every .cpp below SOURCE_ROOT (Classes/, or a test program's folder), or
those LIST names (one a line, by their path below SOURCE_ROOT), finds the names each one keeps
to itself (helpers in unnamed namespaces, statics, constants, types, aliases
and free functions declared at namespace scope, macros left defined) and
writes batch sources into OUT_DIR, each including up to N sources by their
path below SOURCE_ROOT, so that no source of a batch mentions a name that
another one keeps to itself (or a macro it leaves defined). OUT_DIR/batches.txt
lists the batch files, one a line.

The batches depend only on the sources' paths and contents: identical
checkouts write identical batch text (the compiler cache then serves a new
clone). A batch file is written only when its text changes (its object
stays up to date), and one no longer needed is removed. Editing a source
regroups nothing unless the names it keeps to itself start or stop clashing
with another source's; adding or removing a source may regroup many batches.

With --check (the build step), the batch list must stay the same: when it
would change, the new one is written and the step fails, asking for the build
to be run again (CMake then reads the new list).
"""
import argparse
import os
import re
import sys

HEADER = "// Unity batch, written by scripts/unity-groups.py.\n"

IDENT = re.compile(r"[A-Za-z_]\w*")
TOKEN = re.compile(r"[A-Za-z_]\w*|::|->|\d[\w.']*|\S")
# Keywords and specifiers that never name what a declaration declares.
NOT_NAMES = {
    "alignas", "auto", "bool", "char", "class", "const", "constexpr", "decltype", "double",
    "enum", "explicit", "extern", "final", "float", "friend", "inline", "int", "long",
    "mutable", "noexcept", "operator", "override", "private", "protected", "public",
    "register", "return", "short", "signed", "sizeof", "static", "static_assert", "struct",
    "template", "thread_local", "typedef", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "namespace", "default", "delete", "new", "this", "true",
    "false", "nullptr", "std", "size_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t",
    "int8_t", "int16_t", "int32_t", "int64_t", "wchar_t", "char16_t", "char32_t",
}
# Test framework macros used at namespace scope: each names what it defines
# after its suite and test names (unique in a program, or it would not link),
# never itself.
NOT_NAMES |= {
    "TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "TYPED_TEST_SUITE",
    "TYPED_TEST_SUITE_P", "REGISTER_TYPED_TEST_SUITE_P", "INSTANTIATE_TEST_SUITE_P",
    "INSTANTIATE_TYPED_TEST_SUITE_P", "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST",
}


def strip(text):
    """The text without comments, string and character literals (kept as "")."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            out.append(" ")
            i = n if j < 0 else j + 2
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                out.append('""')
                i = n if end < 0 else end + len(m.group(1)) + 2
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append('""')
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def logical_lines(text):
    """Lines with their backslash continuations joined."""
    return text.replace("\\\n", " ").split("\n")


class Names:
    """What a source keeps to itself and which identifiers it mentions."""

    def __init__(self, defined, macros, tokens):
        self.defined = defined  # names declared at namespace scope
        self.macros = macros  # macros still defined at its end
        self.tokens = tokens  # every identifier it mentions

    def clashes(self, other):
        """True when either source mentions a name the other keeps to itself.

        Two definitions of one name fail to compile; a source's own name
        that a batch-mate also uses, for what its headers declare, makes the
        batch-mate's use ambiguous or, worse, quietly its own (a helper in
        an inner namespace hides an outer function of the same name).
        """
        return bool((self.defined | self.macros) & other.tokens
                    or (other.defined | other.macros) & self.tokens)


def scan(text):
    """The Names of one source's text."""
    text = strip(text)
    macros, code = set(), []
    for line in logical_lines(text):
        s = line.strip()
        if s.startswith("#"):
            m = re.match(r"#\s*define\s+([A-Za-z_]\w*)", s)
            if m:
                macros.add(m.group(1))
            m = re.match(r"#\s*undef\s+([A-Za-z_]\w*)", s)
            if m:
                macros.discard(m.group(1))
            continue
        code.append(line)
    tokens = TOKEN.findall("\n".join(code))
    defined = set()
    # Brace stack: True for a namespace (or extern "C") body, False otherwise.
    stack = []
    decl = []  # the tokens of the namespace-scope declaration being read
    for i, t in enumerate(tokens):
        at_scope = all(stack)
        if not at_scope:
            if t == "{":
                stack.append(False)
            elif t == "}":
                stack.pop()
                if all(stack) and decl != ["}"]:
                    decl = []  # a function's body ends its definition
            continue
        if t == "{":
            if decl and (decl[0] == "namespace" or decl[:2] == ["extern", '""']):
                stack.append(True)
                decl = []
                continue
            declared(decl + ["{"], defined)
            kind = [x for x in decl if x != "template"][:2]
            if decl and decl[0] in ("enum", "typedef") and "enum" in decl[:2] and \
                    "class" not in decl[:3] and "struct" not in decl[:3]:
                enumerators(tokens, i + 1, defined)
            # A class, enum or initialiser's body is followed by ";"; a
            # function's body ends the definition.
            typed = any(x in ("class", "struct", "union", "enum") for x in kind) or "=" in decl
            decl = ["}"] if typed else []
            stack.append(False)
        elif t == "}":
            if stack:
                stack.pop()
            decl = []
        elif t == ";":
            if decl and decl[0] != "}":
                declared(decl + [";"], defined)
            decl = []
        elif decl != ["}"]:
            decl.append(t)
    idents = {t for t in tokens if IDENT.fullmatch(t)}
    return Names(defined, macros, idents | macros | defined)


def enumerators(tokens, i, defined):
    """Adds the enumerators of the enum body starting at tokens[i]."""
    depth, expect = 0, True
    while i < len(tokens) and not (tokens[i] == "}" and depth == 0):
        t = tokens[i]
        if t in "({[":
            depth += 1
        elif t in ")}]":
            depth -= 1
        elif t == "," and depth == 0:
            expect = True
        elif expect and depth == 0 and IDENT.fullmatch(t):
            defined.add(t)
            expect = False
        i += 1


def skip_angles(decl, i):
    """The index past the template argument list that starts at decl[i] ("<")."""
    depth = 0
    while i < len(decl):
        if decl[i] == "<":
            depth += 1
        elif decl[i] == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif decl[i] == ">>":
            depth -= 2
            if depth <= 0:
                return i + 1
        i += 1
    return i


def declared(decl, defined):
    """Adds the name a namespace-scope declaration (ending in "{" or ";") declares."""
    while decl and decl[0] == "template":
        decl = decl[skip_angles(decl, 1):]
    if not decl:
        return
    head = decl[0]
    if head == "using":
        # "using Name = ...;" declares Name; "using a::b;" and
        # "using namespace x;" bring in names declared elsewhere.
        if len(decl) > 2 and decl[2] == "=":
            defined.add(decl[1])
        return
    if head == "typedef":
        body = decl[1:-1]
        # "typedef R (*Name)(...);" or "typedef T Name;"
        for k in range(len(body) - 1):
            if body[k] == "(" and body[k + 1] == "*" and k + 2 < len(body):
                defined.add(body[k + 2])
                return
        names = [t for t in body if IDENT.fullmatch(t) and t not in NOT_NAMES]
        if names:
            defined.add(names[-1])
        return
    if head in ("class", "struct", "union", "enum"):
        k = 1
        if k < len(decl) and decl[k] in ("class", "struct"):
            k += 1
        while k < len(decl) and decl[k] in ("alignas", "[", "]"):
            k += 1
        if k < len(decl) and IDENT.fullmatch(decl[k]) and decl[k] not in NOT_NAMES:
            if decl[-1] == "{" or (k + 1 < len(decl) and decl[k + 1] in (":", "final")):
                defined.add(decl[k])
        return
    if head in ("static_assert", "extern") or head == "{" or head == "}":
        return
    # An operator: named by its symbol, unless it is a member's.
    if "operator" in decl:
        at = decl.index("operator")
        if "::" not in decl[:at]:
            end = decl.index("(", at + 2) if "(" in decl[at + 2:] else len(decl)
            defined.add("".join(decl[at:end]))
        return
    # A function or variable: the first name at parenthesis depth 0 that is
    # followed by "(", "=", "[", "{", ";" or "," and not qualified by "::".
    depth = 0
    k = 0
    while k < len(decl):
        t = decl[k]
        if t == "<" and depth == 0 and k > 0 and IDENT.fullmatch(decl[k - 1]):
            k = skip_angles(decl, k)
            continue
        if depth == 0 and k > 0 and t in ("(", "=", "[", "{", ";", ","):
            prev = decl[k - 1]
            if IDENT.fullmatch(prev) and prev not in NOT_NAMES:
                if k < 2 or decl[k - 2] != "::":
                    # "Type name(args)" may also be a variable with
                    # constructor arguments; either way it is the name.
                    defined.add(prev)
                return  # else a member's definition
            if t != "(":
                return
        if t in "([":
            depth += 1
        elif t in ")]":
            depth -= 1
        k += 1


def sources(root):
    """The .cpp files below ROOT, relative to it, a directory's files together."""
    found = []
    for d, dirs, files in os.walk(root):
        dirs.sort()
        rel = os.path.relpath(d, root)
        for f in sorted(files):
            if f.endswith(".cpp"):
                found.append(f if rel == "." else f"{rel}/{f}".replace(os.sep, "/"))
    return sorted(found, key=lambda p: (os.path.dirname(p), os.path.basename(p)))


def group(paths, names, size):
    """Batches (sorted lists of paths) of at most SIZE sources, none of which clash.

    As few batches as the sources allow: at least one per SIZE sources, and
    one per source that defines the most shared name (a helper such as
    "session()" that many sources keep to themselves). The most constrained
    sources are placed first, each into the emptiest batch it clashes with
    nothing in, preferring one holding sources of its own folder.
    """
    paths = sorted(paths)
    clash = {p: set() for p in paths}
    for i, p in enumerate(paths):
        for q in paths[i + 1:]:
            if names[p].clashes(names[q]):
                clash[p].add(q)
                clash[q].add(p)
    shared = {}
    for p in paths:
        for n in names[p].defined:
            shared[n] = shared.get(n, 0) + 1
    count = max([-(-len(paths) // size)] + list(shared.values()))
    order = sorted(paths, key=lambda p: (-len(clash[p]), p))
    while True:
        batches = [[] for _ in range(count)]
        for p in order:
            folder = os.path.dirname(p)
            best = None
            for i, b in enumerate(batches):
                if len(b) >= size or clash[p].intersection(b):
                    continue
                key = (len(b), -sum(os.path.dirname(q) == folder for q in b), i)
                if best is None or key < best[0]:
                    best = (key, b)
            if best is None:
                break
            best[1].append(p)
        else:
            return sorted(sorted(b) for b in batches if b)
        count += 1


def group_in_order(paths, names, size):
    """Batches of consecutive sources, in the order given: a batch ends before
    a source that would clash with one in it, or when it is full.

    A test program registers its cases in the order its sources are linked,
    and its ctest processes each take every n-th case: batches that keep the
    order keep every process's cases and their order as they were.
    """
    batches = []
    for p in paths:
        b = batches[-1] if batches else None
        if b is None or len(b) >= size or any(names[p].clashes(names[q]) for q in b):
            batches.append([p])
        else:
            b.append(p)
    return batches


def batch_file(batch):
    """A batch's file name: its first source's path, flattened."""
    return "unity_" + batch[0][:-len(".cpp")].replace("/", "_") + ".cpp"


def batch_text(batch):
    return HEADER + "".join(f'#include "{p}"\n' for p in batch)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except OSError:
        pass
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)
    return True


def listed(path):
    """The sources a LIST file names, in the order sources() gives."""
    with open(path, encoding="utf-8") as f:
        paths = {line.strip() for line in f if line.strip().endswith(".cpp")}
    return sorted(paths, key=lambda p: (os.path.dirname(p), os.path.basename(p)))


def write(root, out, size, only=None, in_order=False):
    """Writes the batches; returns (batch file names, names of files rewritten)."""
    paths = listed(only) if only else sources(root)
    names = {}
    for p in paths:
        with open(os.path.join(root, p), encoding="utf-8", errors="replace") as f:
            names[p] = scan(f.read())
    batches = group_in_order(paths, names, size) if in_order else group(paths, names, size)
    os.makedirs(out, exist_ok=True)
    files, changed = [], []
    for b in batches:
        name = batch_file(b)
        files.append(name)
        if write_if_changed(os.path.join(out, name), batch_text(b)):
            changed.append(name)
    keep = set(files)
    for f in os.listdir(out):
        if f.startswith("unity_") and f.endswith(".cpp") and f not in keep:
            os.remove(os.path.join(out, f))
    return files, changed


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--size", type=int, default=8)
    ap.add_argument("--sources", help="group only the sources this file lists")
    ap.add_argument("--in-order", action="store_true",
                    help="batches of consecutive sources (a test program's cases keep their order)")
    ap.add_argument("--check", action="store_true",
                    help="fail when the list of batches changes (the build step)")
    ap.add_argument("root")
    ap.add_argument("out")
    a = ap.parse_args(argv)
    listing = os.path.join(a.out, "batches.txt")
    try:
        with open(listing, encoding="utf-8") as f:
            before = f.read()
    except OSError:
        before = None
    files, _ = write(a.root, a.out, a.size, a.sources, a.in_order)
    text = "".join(f + "\n" for f in files)
    write_if_changed(listing, text)
    if a.check and before is not None and before != text:
        print("unity-groups: the batches of " + a.root + " changed (a source now clashes with a "
              "batch-mate); run the build again", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

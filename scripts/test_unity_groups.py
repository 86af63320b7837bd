"""Tests of scripts/unity-groups.py: the name scan, the grouping and the files it writes.

  python3 -m unittest scripts/test_unity_groups.py      (from the checkout)
"""
import importlib.util
import io
import os
import shutil
import tempfile
import unittest
from contextlib import redirect_stderr

_spec = importlib.util.spec_from_file_location(
    "unity_groups", os.path.join(os.path.dirname(os.path.abspath(__file__)), "unity-groups.py"))
ug = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ug)


def helper(name):
    """A source keeping a helper NAME to itself, as many game sources do."""
    return f"namespace TillKeep {{\nnamespace {{\nint {name}() {{ return 1; }}\n}}\n}}\n"


class ScanTest(unittest.TestCase):
    def test_names_a_source_keeps_to_itself(self):
        # (source text, names it defines, macros left defined)
        cases = [
            ("namespace TillKeep { namespace {\nTKSession* session() { return nullptr; }\n} }",
             {"session"}, set()),
            ("static CCArray* listOnFirstUse(CCArray*& field) { return field; }",
             {"listOnFirstUse"}, set()),
            ("namespace {\nconst int kLayer = 1300;\nconstexpr float kTick[2] = {1, 2};\n}",
             {"kLayer", "kTick"}, set()),
            ("static LifeManage_PThreadMutex s_lock(nullptr);", {"s_lock"}, set()),
            ("std::vector<std::pair<int, int>> table = {{1, 2}};", {"table"}, set()),
            ("namespace { class Purchase : public CCObject { void f() { int local; } }; }",
             {"Purchase"}, set()),
            ("struct Row { int a; };\nenum Kind { kA = 1, kB, kC };\nenum class Mode { X, Y };",
             {"Row", "Kind", "kA", "kB", "kC", "Mode"}, set()),
            ("using Alias = std::map<int, int>;\ntypedef void (*Callback)(int);\n"
             "typedef std::vector<int> Ints;", {"Alias", "Callback", "Ints"}, set()),
            ("template <class T> void keep(T*& slot, CCNode* node) { slot = node; }", {"keep"},
             set()),
            ("bool operator==(const Row& a, const Row& b) { return a.a == b.a; }", {"operator=="},
             set()),
            ("#define TK_BIND(m) \\\n  bind(#m, m)\n#define TMP 1\n#undef TMP\n", set(),
             {"TK_BIND"}),
        ]
        for text, names, macros in cases:
            with self.subTest(text=text):
                scanned = ug.scan(text)
                self.assertEqual(scanned.defined, names)
                self.assertEqual(scanned.macros, macros)

    def test_what_other_sources_may_also_declare_is_not_a_name(self):
        # Members' definitions, a function's locals, class members, names
        # brought in from elsewhere and names inside comments and strings.
        text = """
#include "Controller/TKGameController.h"
using namespace engine2d;
using engine2d::CCString;
class TKPlayer;
namespace TillKeep {
// static int commented() {}
const char* kText = "static int quoted() {}";
void TKFoo::bar() { static int s_count = 0; int local = 1; auto f = [](int x) { return x; }; }
TKFoo::TKFoo() : a(1), b{2} {}
CCSize TKFoo::size = CCSize(1, 2);
class TKLocalPanel : public CCLayer { int member = 0; void draw() override {} };
}  // namespace TillKeep
"""
        self.assertEqual(ug.scan(text).defined, {"kText", "TKLocalPanel"})

    def test_test_cases_of_two_sources_may_share_a_batch(self):
        # A test program's sources: each case names the class it defines
        # after its suite and name, never the framework's macro; a helper of
        # the same name in both still keeps them apart.
        case = """
namespace {{
const int kOwn{n} = 3;
class Fixture{n} : public ::testing::TestWithParam<int> {{}};
}}
TEST_F(Fixture{n}, Plays{n}) {{ EXPECT_EQ(kOwn{n}, 3); }}
TEST_P(Fixture{n}, Rows{n}) {{}}
INSTANTIATE_TEST_SUITE_P(All{n}, Fixture{n}, ::testing::Values(1, 2));
TEST(Plain{n}, Case) {{}}
"""
        texts = {"a.cpp": case.format(n=1), "b.cpp": case.format(n=2)}
        self.assertEqual(ug.scan(texts["a.cpp"]).defined, {"kOwn1", "Fixture1"})
        names = {p: ug.scan(t) for p, t in texts.items()}
        self.assertEqual(len(ug.group(list(texts), names, 4)), 1)
        texts["b.cpp"] += "namespace { const int kOwn1 = 4; }\n"
        names = {p: ug.scan(t) for p, t in texts.items()}
        self.assertEqual(len(ug.group(list(texts), names, 4)), 2)


class GroupTest(unittest.TestCase):
    def group(self, texts, size=4):
        names = {p: ug.scan(t) for p, t in texts.items()}
        return names, ug.group(list(texts), names, size)

    def test_clashing_sources_never_share_a_batch(self):
        texts = {}
        # Many sources with the same helper, some with a second shared one.
        for i in range(9):
            texts[f"A/s{i}.cpp"] = helper("session") + (helper("text") if i % 3 == 0 else "")
        for i in range(6):
            texts[f"B/t{i}.cpp"] = helper("text")
        # A macro clashes with a source that merely uses its name.
        texts["C/macro.cpp"] = "#define player() me\n"
        texts["C/user.cpp"] = "int f() { return player(); }\n"
        for i in range(7):
            texts[f"D/plain{i}.cpp"] = helper(f"own{i}")
        names, batches = self.group(texts)
        members = [p for b in batches for p in b]
        self.assertEqual(sorted(members), sorted(texts), "every source once")
        for b in batches:
            for i, p in enumerate(b):
                for q in b[i + 1:]:
                    self.assertFalse(names[p].clashes(names[q]), f"{p} and {q} share {b}")
        # Nine sources define session(): nine batches are the least, and
        # enough here.
        self.assertEqual(len(batches), 9)
        self.assertFalse(any("C/macro.cpp" in b and "C/user.cpp" in b for b in batches))

    def test_a_macro_left_defined_keeps_its_users_apart(self):
        # (sources, batches expected with room for all of them in one)
        cases = [
            ({"m.cpp": "#define player() me\n", "u.cpp": "int f() { return player(); }\n"}, 2),
            ({"u.cpp": "int f() { return player(); }\n", "m.cpp": "#define player() me\n"}, 2),
            ({"m.cpp": "#define player() me\n#undef player\n",
              "u.cpp": "int f() { return player(); }\n"}, 1),
            ({"m.cpp": "#define TK_BIND(m) m\n", "n.cpp": "#define TK_BIND(m) m\n"}, 2),
            ({"m.cpp": "#define TK_BIND(m) m\n", "n.cpp": "int other();\n"}, 1),
        ]
        for texts, expected in cases:
            with self.subTest(texts=texts):
                self.assertEqual(len(self.group(texts, 8)[1]), expected)

    def test_a_name_of_its_own_keeps_apart_a_source_qualifying_that_name(self):
        # One source's helper channel() against a namespace "channel" that a
        # batch-mate's header declares and the batch-mate calls into.
        texts = {"s.cpp": helper("channel"), "c.cpp": 'void C::login() { channel::send("1"); }\n'}
        self.assertEqual(len(self.group(texts, 8)[1]), 2)
        # A call that a batch-mate's helper would take over, and a use of
        # an outer constant that its own constant would hide.
        texts["c.cpp"] = "void C::login() { activePlayer()->save(); }\n"
        texts["s.cpp"] = helper("activePlayer")
        self.assertEqual(len(self.group(texts, 8)[1]), 2)
        texts["c.cpp"] = "int C::tick() { return ::kTick * 2; }\n"
        texts["s.cpp"] = "namespace { const int kTick = 3; }\n"
        self.assertEqual(len(self.group(texts, 8)[1]), 2)
        texts["c.cpp"] = "int C::tick() { return other.kTock; }\n"
        self.assertEqual(len(self.group(texts, 8)[1]), 1)

    def test_in_order_batches_are_runs_of_consecutive_sources(self):
        # A test program's sources: concatenating the batches gives the
        # sources in their order; a clash or a full batch starts the next.
        texts = {f"t{i}.cpp": helper(f"own{i}") for i in range(7)}
        texts["t3.cpp"] = "int f() { return own1(); }\n"  # clashes with t1 only
        names = {p: ug.scan(t) for p, t in texts.items()}
        paths = sorted(texts)
        batches = ug.group_in_order(paths, names, 3)
        self.assertEqual([p for b in batches for p in b], paths)
        self.assertEqual(batches, [["t0.cpp", "t1.cpp", "t2.cpp"], ["t3.cpp", "t4.cpp", "t5.cpp"],
                                   ["t6.cpp"]])
        batches = ug.group_in_order(paths, names, 8)
        self.assertEqual(batches, [["t0.cpp", "t1.cpp", "t2.cpp"],
                                   ["t3.cpp", "t4.cpp", "t5.cpp", "t6.cpp"]])

    def test_batches_hold_at_most_the_size_and_as_few_as_it_allows(self):
        texts = {f"X/f{i:02}.cpp": helper(f"own{i}") for i in range(21)}
        for size, expected in ((4, 6), (8, 3), (21, 1), (1, 21)):
            with self.subTest(size=size):
                _, batches = self.group(texts, size)
                self.assertEqual(len(batches), expected)
                self.assertTrue(all(1 <= len(b) <= size for b in batches))
        self.assertEqual(self.group({}, 4)[1], [])


class WriteTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp)

    def checkout(self, name, texts):
        root = os.path.join(self.tmp, name, "Classes")
        for path, text in texts.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        return root

    @staticmethod
    def read_all(out):
        found = {}
        for f in sorted(os.listdir(out)):
            with open(os.path.join(out, f), encoding="utf-8") as fh:
                found[f] = fh.read()
        return found

    TEXTS = {
        **{f"Controller/c{i}.cpp": helper("session") for i in range(5)},
        **{f"View/Dlg/d{i}.cpp": helper(f"own{i}") for i in range(11)},
        "AppDelegate.cpp": helper("app"),
    }

    def test_identical_checkouts_write_identical_batches(self):
        outs = []
        for name in ("one", "somewhere/else/two"):
            root = self.checkout(name, self.TEXTS)
            out = os.path.join(self.tmp, name, "build", "unity")
            self.assertEqual(ug.main([root, out]), 0)
            outs.append(self.read_all(out))
        self.assertEqual(outs[0], outs[1])
        listed = outs[0]["batches.txt"].split()
        self.assertEqual(sorted(listed), sorted(f for f in outs[0] if f != "batches.txt"))
        included = []
        for f in listed:
            text = outs[0][f]
            self.assertNotIn(self.tmp, text, "no path of the checkout")
            included += [line.split('"')[1] for line in text.splitlines()
                         if line.startswith("#include")]
        self.assertEqual(sorted(included), sorted(self.TEXTS))

    def test_only_batches_whose_members_change_are_rewritten(self):
        root = self.checkout("c", self.TEXTS)
        out = os.path.join(self.tmp, "c", "unity")
        files, changed = ug.write(root, out, 8)
        self.assertEqual(sorted(changed), sorted(files))
        before = self.read_all(out)
        # An edit that keeps the source's names rewrites nothing.
        with open(os.path.join(root, "View/Dlg/d3.cpp"), "a", encoding="utf-8") as f:
            f.write("// a comment\nint TKFoo::more() { return 2; }\n")
        self.assertEqual(ug.write(root, out, 8), (files, []))
        # A helper that now clashes moves its source; only the batches whose
        # text changed are written, and one no longer listed is removed.
        with open(os.path.join(root, "View/Dlg/d3.cpp"), "a", encoding="utf-8") as f:
            f.write(helper("session"))
        stamp = {f: os.stat(os.path.join(out, f)).st_mtime_ns for f in files}
        files2, changed2 = ug.write(root, out, 8)
        after = self.read_all(out)
        self.assertTrue(changed2)
        self.assertEqual(sorted(changed2),
                         sorted(f for f in files2 if before.get(f) != after[f]))
        for f in set(files) & set(files2) - set(changed2):
            self.assertEqual(os.stat(os.path.join(out, f)).st_mtime_ns, stamp[f])
        self.assertEqual(sorted(f for f in after if f.startswith("unity_")), sorted(files2))

    def test_the_build_step_fails_when_the_list_of_batches_changes(self):
        root = self.checkout("c", self.TEXTS)
        out = os.path.join(self.tmp, "c", "unity")
        self.assertEqual(ug.main([root, out]), 0)
        self.assertEqual(ug.main(["--check", root, out]), 0)
        with open(os.path.join(root, "View/Dlg/d3.cpp"), "a", encoding="utf-8") as f:
            f.write(helper("session"))
        err = io.StringIO()
        with redirect_stderr(err):
            self.assertEqual(ug.main(["--check", root, out]), 1)
        self.assertIn("run the build again", err.getvalue())
        # The new list is written, so the next build goes through.
        self.assertEqual(ug.main(["--check", root, out]), 0)


if __name__ == "__main__":
    unittest.main()

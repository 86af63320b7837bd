"""Checks the language files against their source and the configuration."""
import json
import os
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import make_texts  # noqa: E402

# Kinds whose shop cell reads a shared description instead of "<name>_desc".
SHARED_DESCRIPTION = {"decoration", "fruit", "specialsell"}

# The profile and friends dialogs (their folders under Classes/View/Dlg): the
# profile and settings dialog, its message board, head photos, language
# choice and help page, the friend bar, friend selectors and the gender choice.
PROFILE_AND_FRIENDS = ["Setting", "LeaveMsg", "takePhoto", "editPhoto", "Language", "Help",
                       "Friend", "AddFriend", "ChooseGender"]
DIALOGS = os.path.join(ROOT, "Classes", "View", "Dlg")
LAYOUTS = os.path.join(ROOT, "tools", "layout", "layouts", "dialogs")
STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def strings_of(node):
    if isinstance(node, dict):
        for value in node.values():
            yield from strings_of(value)
    elif isinstance(node, list):
        for value in node:
            yield from strings_of(value)
    elif isinstance(node, str):
        yield node


def keys_used_by(folders, texts):
    """The text keys a dialog folder names: every string literal of its code
    that is a key, and every text of the layouts its code reads that is one."""
    keys, layouts = set(), set()
    for folder in folders:
        path = os.path.join(DIALOGS, folder)
        for name in sorted(os.listdir(path)):
            with open(os.path.join(path, name), encoding="utf-8") as f:
                for literal in STRING_LITERAL.findall(f.read()):
                    if literal in texts:
                        keys.add(literal)
                    elif literal.endswith(".ccbi"):
                        layouts.add(literal[:-len(".ccbi")])
    for layout in layouts:
        path = os.path.join(LAYOUTS, layout + ".json")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                keys.update(s for s in strings_of(json.load(f)) if s in texts)
    return keys, layouts


class TextsTest(unittest.TestCase):
    def test_language_files_are_in_step_with_the_source(self):
        done = subprocess.run([sys.executable, os.path.join(HERE, "make_texts.py"), "--check",
                               "--out", os.path.join(ROOT, "Resources")],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_every_item_the_shop_sells_has_a_description(self):
        texts, _ = make_texts.read_texts(os.path.join(HERE, "texts.txt"))
        document = ET.parse(os.path.join(ROOT, "Resources", "database.local.xml")).getroot()
        missing = []
        for row in document.iter():
            place = row.get("in_store", "")
            if not place.isdigit() or int(place) > 6 or row.get("type") in SHARED_DESCRIPTION:
                continue
            if row.get("name", "") + "_desc" not in texts:
                missing.append("%s (%s)" % (row.get("name"), row.get("id")))
        self.assertEqual(missing, [], "shop rows without a description text")

    def test_the_profile_and_friends_dialogs_have_every_text_in_german(self):
        texts, _ = make_texts.read_texts(os.path.join(HERE, "texts.txt"))
        keys, layouts = keys_used_by(PROFILE_AND_FRIENDS, texts)
        # The search finds the dialogs' code and layouts (not an empty pass).
        self.assertTrue({"setting", "frienddlg2", "sendMsg", "help"} <= layouts, sorted(layouts))
        self.assertTrue({"allFriends", "privateSend", "subtext06", "farm_name"} <= keys)
        missing = sorted(k for k in keys if "de" not in texts[k])
        self.assertEqual(missing, [], "texts of the profile and friends dialogs without German")


if __name__ == "__main__":
    unittest.main()

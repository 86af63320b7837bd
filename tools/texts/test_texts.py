"""Checks the language files against their source and the configuration."""
import os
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


if __name__ == "__main__":
    unittest.main()

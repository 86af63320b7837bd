"""Tests of the layout writer: hand-checked bytes, errors that name their place in
the description, and dumps that build back to the same bytes."""

import json
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ccbwriter  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def hexbytes(text):
    return bytes.fromhex(text.replace(" ", ""))


class HandCheckedBytes(unittest.TestCase):
    def test_smallest_layout_is_the_23_byte_plain_node(self):
        self.assertEqual(
            ccbwriter.build({"root": {"class": "CCNode"}}),
            hexbytes("69 62 63 63 0C 00 02 00 06 43 43 4E 6F 64 65 01 02 01 01 01 01 01 01"))

    def test_integer_codes(self):
        cases = [("uint", 0, "01"), ("uint", 1, "02"), ("uint", 2, "06"), ("uint", 3, "04"),
                 ("uint", 4, "14"), ("uint", 5, "0C"), ("uint", 100, "C0 14"),
                 ("sint", 0, "01"), ("sint", -1, "02"), ("sint", 1, "06"), ("sint", -2, "04"),
                 ("sint", -5, "28")]
        for kind, n, want in cases:
            with self.subTest(kind=kind, n=n):
                w = ccbwriter.ByteWriter()
                getattr(w, kind)(n)
                self.assertEqual(bytes(w.out), hexbytes(want))

    def test_float_codes(self):
        cases = [(0, "00"), (1, "01"), (-1, "02"), (0.5, "03"), (-3, "04 0C"),
                 (2.5, "05 00 00 20 40")]
        for f, want in cases:
            with self.subTest(f=f):
                w = ccbwriter.ByteWriter()
                w.float(f)
                self.assertEqual(bytes(w.out), hexbytes(want))

    def test_property_block_of_a_content_size(self):
        data = ccbwriter.build({"root": {"class": "CCNode", "properties": [
            {"name": "contentSize", "type": "Size", "value": [50, 100, "percent"]}]}})
        # strings: CCNode, contentSize; root: class 0, no member, no timelines,
        # 1 regular, 0 extra, type 1, name 1, platform 0, 04 "50", 04 "100", type 1, 0 children
        tail = hexbytes("01 01 01 02 01 02 02 00 04 C0 14 04 80 49 02 01")
        self.assertTrue(data.endswith(tail), data.hex())


class Errors(unittest.TestCase):
    CASES = [
        ({}, "$", "root"),
        ({"root": {}}, "$.root", "class"),
        ({"root": {"class": "CCNode", "properties": [
            {"name": "p", "type": "Position", "value": [1]}]}},
         "$.root.properties[0].value", "2 or 3 elements"),
        ({"root": {"class": "CCNode", "children": [{"class": "CCNode", "properties": [
            {"name": "c", "type": "Color3", "value": [1, 2, 300]}]}]}},
         "$.root.children[0].properties[0].value[2]", "outside 0 to 255"),
        ({"root": {"class": "CCNode", "properties": [{"name": "x", "type": "Colour",
                                                      "value": 1}]}},
         "$.root.properties[0].type", "unknown property type"),
        ({"root": {"class": "CCNode", "animations": {"Pop": {}}}},
         "$.root.animations[\"Pop\"]", "no sequence named"),
        ({"sequences": [{"name": "A"}], "root": {"class": "CCNode", "animations": {
            "A": {"wiggle": {"keyframes": []}}}}},
         "$.root.animations[\"A\"][\"wiggle\"]", "give \"type\""),
        ({"sequences": [{"name": "A"}], "root": {"class": "CCNode", "animations": {
            "A": {"position": {"keyframes": [{"time": 1, "value": [0, 0]},
                                             {"time": 0.5, "value": [0, 0]}]}}}}},
         "$.root.animations[\"A\"][\"position\"].keyframes[1].time", "time order"),
        ({"sequences": [{"name": "A"}, {"name": "A"}], "root": {"class": "CCNode"}},
         "$.sequences[1].name", "used twice"),
        ({"autoPlay": "Intro", "root": {"class": "CCNode"}}, "$.autoPlay", "no sequence"),
        ({"root": {"class": "CCNode", "properties": [
            {"name": "b", "type": "Block", "value": {"selector": "x", "target": "boss"}}]}},
         "$.root.properties[0].value.target", "unknown target"),
        ({"root": {"class": "CCNode", "colour": 1}}, "$.root", "unknown key 'colour'"),
        # A callback or member that names something must say whose it is.
        ({"root": {"class": "CCNode", "properties": [
            {"name": "b", "type": "Block", "value": {"selector": "onTap"}}]}},
         "$.root.properties[0].value", "needs a \"target\""),
        ({"root": {"class": "CCNode", "properties": [
            {"name": "b", "type": "BlockCCControl",
             "value": {"selector": "onTap", "target": "none", "events": 1}}]}},
         "$.root.properties[0].value.target", "never called"),
        ({"root": {"class": "CCNode", "member": {"name": "m_x"}}},
         "$.root.member", "needs a \"target\""),
        ({"root": {"class": "CCNode", "member": {"name": "m_x", "target": "none"}}},
         "$.root.member.target", "never called"),
        ({"sequences": [{"name": "A", "callbacks": [{"time": 0, "name": "onA"}]}],
          "root": {"class": "CCNode"}},
         "$.sequences[0].callbacks[0]", "needs a \"target\""),
        # Sequence ids stay in the reader's signed 32-bit range.
        ({"sequences": [{"name": "A", "id": 2147483648}], "root": {"class": "CCNode"}},
         "$.sequences[0].id", "outside 0 to 2147483647"),
        ({"sequences": [{"name": "A", "id": 3000000000, "chainedTo": "A"}],
          "root": {"class": "CCNode"}},
         "$.sequences[0].id", "outside 0 to 2147483647"),
    ]

    def test_errors_name_the_place(self):
        for doc, path, words in self.CASES:
            with self.subTest(path=path):
                with self.assertRaises(ccbwriter.LayoutError) as caught:
                    ccbwriter.build(doc)
                self.assertEqual(caught.exception.path, path)
                self.assertIn(words, caught.exception.message)

    def test_command_line_reports_path_and_fails(self):
        proc = subprocess.run(
            [sys.executable, os.path.join(HERE, "ccbwriter.py"), "build", "-"],
            input=b'{"root": {"class": 5}}', capture_output=True)
        self.assertEqual(proc.returncode, 1)
        self.assertIn(b"$.root.class: expected a text", proc.stderr)

    def test_serve_answers_each_request_and_survives_a_refusal(self):
        good = b'{"root": {"class": "CCLayer"}}'
        requests = [good, b'{"root": {"class": 5}}', b"{not json", good]
        stream = b"".join(b"%d\n%s" % (len(r), r) for r in requests)
        proc = subprocess.run(
            [sys.executable, os.path.join(HERE, "ccbwriter.py"), "serve"],
            input=stream, capture_output=True)
        self.assertEqual(proc.returncode, 0)
        out, answers = proc.stdout, []
        while out:
            header, _, rest = out.partition(b"\n")
            status, n = header.split()
            answers.append((status, rest[:int(n)]))
            out = rest[int(n):]
        expected = ccbwriter.build(json.loads(good))
        self.assertEqual(answers[0], (b"ok", expected))
        self.assertEqual(answers[1][0], b"error")
        self.assertIn(b"$.root.class: expected a text", answers[1][1])
        self.assertEqual(answers[2][0], b"error")
        self.assertIn(b"not JSON", answers[2][1])
        self.assertEqual(answers[3], (b"ok", expected))

    def test_dump_refuses_damaged_files(self):
        good = ccbwriter.build({"root": {"class": "CCNode"}})
        for data, words in [(b"ccbi" + good[4:], "not a layout file"),
                            (good[:-3], "ends early"),
                            (good[:4] + b"\x14" + good[5:], "version 4")]:
            with self.subTest(words=words):
                with self.assertRaises(ccbwriter.DumpError) as caught:
                    ccbwriter.dump(data)
                self.assertIn(words, str(caught.exception))


FULL = {
    "sequences": [
        {"name": "Pop", "id": 3, "duration": 1.25, "chainedTo": "Idle",
         "callbacks": [{"time": 0.5, "name": "onHalf", "target": "owner"}],
         "sounds": [{"time": 0.2, "file": "PopUpOpen.caf", "pitch": 1.5, "pan": -0.25,
                     "gain": 0.8}]},
        {"name": "Idle", "id": 4, "duration": 2},
    ],
    "autoPlay": "Pop",
    "root": {
        "class": "CCLayerColor",
        "properties": [
            {"name": "contentSize", "type": "Size", "value": [100, 100, "percent"]},
            {"name": "color", "type": "Color3", "value": [40, 90, 40]},
            {"name": "blendFunc", "type": "BlendFunc", "value": ["GL_SRC_ALPHA",
                                                                 "GL_ONE_MINUS_SRC_ALPHA"]},
        ],
        "extraProperties": [{"name": "title", "type": "String", "value": "Hello"}],
        "animations": {"Pop": {
            "scale": {"keyframes": [{"time": 0, "value": [0.2, 0.2], "easing": "elasticOut",
                                     "easingOption": 0.45},
                                    {"time": 0.4, "value": [1, 1]}]},
            "visible": {"keyframes": [{"time": 0, "value": False, "easing": "instant"},
                                      {"time": 1, "value": True}]}}},
        "children": [
            {"class": "CCSprite", "member": {"name": "m_icon", "target": "root"},
             "properties": [
                 {"name": "position", "type": "Position", "value": [10.1, 20, "topLeft"]},
                 {"name": "displayFrame", "type": "SpriteFrame",
                  "value": ["sprites/farm.plist", "hen_1.png"]},
                 {"name": "flip", "type": "Flip", "value": [True, False]},
                 {"name": "opacity", "type": "Byte", "value": 200, "platform": 2},
             ]},
            {"class": "CCParticleSystemQuad", "properties": [
                {"name": "life", "type": "FloatVar", "value": [2, 0.5]},
                {"name": "startColor", "type": "Color4FVar",
                 "value": [[1, 0.5, 0.25, 1], [0, 0, 0.1, 0]]},
                {"name": "totalParticles", "type": "Integer", "value": -7},
                {"name": "emitterMode", "type": "IntegerLabeled", "value": 1},
                {"name": "texture", "type": "Texture", "value": "particles/fire.png"},
            ]},
            {"class": "CCControlButton", "properties": [
                {"name": "ccControl", "type": "BlockCCControl",
                 "value": {"selector": "onTap", "target": "owner", "events": ["touchUpInside"]}},
                {"name": "titleTTFSize|1", "type": "FloatScale", "value": [14, "absolute"]},
                {"name": "skew", "type": "FloatXY", "value": [3, 4]},
            ]},
            {"class": "CCBFile", "properties": [
                {"name": "ccbFile", "type": "CCBFile", "value": "panel.ccb"}]},
        ],
    },
}


class Targets(unittest.TestCase):
    def test_unnamed_callbacks_and_members_need_no_target(self):
        ccbwriter.build({"sequences": [{"name": "A", "id": 2147483647,
                                        "callbacks": [{"time": 0, "name": ""}]}],
                         "root": {"class": "CCNode", "member": {"target": "none"},
                                  "properties": [{"name": "b", "type": "Block",
                                                  "value": {"selector": ""}}]}})


class RoundTrip(unittest.TestCase):
    def test_dump_builds_back_to_the_same_bytes(self):
        data = ccbwriter.build(FULL)
        again = ccbwriter.build(json.loads(json.dumps(ccbwriter.dump(data))))
        self.assertEqual(data, again)

    def test_dump_reads_what_was_written(self):
        doc = ccbwriter.dump(ccbwriter.build(FULL))
        self.assertEqual(doc["autoPlay"], 3)
        self.assertEqual(doc["sequences"][0]["chainedTo"], 4)
        self.assertEqual(doc["sequences"][0]["sounds"][0]["pan"], -0.25)
        sprite = doc["root"]["children"][0]
        self.assertEqual(sprite["member"], {"name": "m_icon", "target": "root"})
        self.assertEqual(sprite["properties"][0]["value"], [10.1, 20, "topLeft"])
        self.assertEqual(sprite["properties"][3]["platform"], 2)
        scale = doc["root"]["animations"]["Pop"]["scale"]["keyframes"][0]
        self.assertEqual((scale["easing"], scale["easingOption"]), ("elasticOut", 0.45))
        self.assertEqual(doc["root"]["extraProperties"][0]["value"], "Hello")

    def test_dump_refuses_a_number_that_is_not_finite(self):
        data = ccbwriter.build({"root": {"class": "CCNode", "properties": [
            {"name": "f", "type": "Float", "value": 2.5}]}})
        two_and_a_half = bytes.fromhex("05 00 00 20 40")
        self.assertEqual(data.count(two_and_a_half), 1)
        for bits in ("00 00 C0 7F", "00 00 80 7F", "00 00 80 FF"):
            with self.subTest(bits=bits):
                bad = data.replace(two_and_a_half, b"\x05" + bytes.fromhex(bits))
                with self.assertRaises(ccbwriter.DumpError) as caught:
                    ccbwriter.dump(bad)
                self.assertIn("not finite", str(caught.exception))

    def test_command_line_usage(self):
        tool = [sys.executable, "-W", "error", os.path.join(HERE, "ccbwriter.py")]
        for args, code, words in [([], 2, b"usage"), (["build"], 2, b"usage"),
                                  (["dump", "--help"], 0, b"dump"),
                                  (["frobnicate"], 2, b"invalid choice")]:
            with self.subTest(args=args):
                proc = subprocess.run(tool + args, capture_output=True)
                self.assertEqual(proc.returncode, code, proc.stderr)
                self.assertIn(words, proc.stdout + proc.stderr)

    def test_sample_layouts_are_up_to_date(self):
        proc = subprocess.run(
            [sys.executable, os.path.join(HERE, "ccbwriter.py"), "make",
             os.path.join(HERE, "layouts"),
             os.path.join(HERE, "..", "..", "Resources", "layouts"), "--check"],
            capture_output=True)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode())

    def test_dialog_layouts_are_up_to_date(self):
        # The game's dialogs read their layouts by bare name from the
        # resource folder itself.
        proc = subprocess.run(
            [sys.executable, os.path.join(HERE, "ccbwriter.py"), "make",
             os.path.join(HERE, "layouts", "dialogs"),
             os.path.join(HERE, "..", "..", "Resources"), "--check"],
            capture_output=True)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode())

    def test_crop_layouts_cover_every_seed_and_are_up_to_date(self):
        # The descriptions follow the configuration's seeds; the game reads
        # the written layouts by bare name from the resource folder.
        proc = subprocess.run(
            [sys.executable, os.path.join(HERE, "crops.py"), "--check"], capture_output=True)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode())
        proc = subprocess.run(
            [sys.executable, os.path.join(HERE, "ccbwriter.py"), "make",
             os.path.join(HERE, "layouts", "crops"),
             os.path.join(HERE, "..", "..", "Resources"), "--check"],
            capture_output=True)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode())

    def test_ui_test_layouts_are_up_to_date(self):
        proc = subprocess.run(
            [sys.executable, os.path.join(HERE, "ccbwriter.py"), "make",
             os.path.join(HERE, "test_layouts"),
             os.path.join(HERE, "..", "..", "tests", "data", "ui"), "--check"],
            capture_output=True)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode())


class CountBubbles(unittest.TestCase):
    """The count bubble ("numBg.png") is drawn light: a number on it in white
    cannot be read (the shop button showed an empty bubble)."""

    @staticmethod
    def _props(node):
        return {p["name"]: p["value"] for p in node.get("properties", [])}

    def _labels_on_bubbles(self, node, found):
        if isinstance(node, dict):
            children = node.get("children", [])
            for i, child in enumerate(children):
                frame = self._props(child).get("displayFrame")
                if isinstance(frame, list) and frame[-1] == "numBg.png":
                    # The number is drawn right after its bubble, or inside it.
                    for other in children[i + 1:i + 2] + child.get("children", []):
                        if other.get("class", "").startswith("CCLabel"):
                            found.append(other)
            for value in node.values():
                self._labels_on_bubbles(value, found)
        elif isinstance(node, list):
            for value in node:
                self._labels_on_bubbles(value, found)

    def test_numbers_on_a_count_bubble_are_dark(self):
        checked = 0
        for folder, _, files in os.walk(os.path.join(HERE, "layouts")):
            for name in sorted(files):
                if not name.endswith(".json"):
                    continue
                with open(os.path.join(folder, name)) as f:
                    layout = json.load(f)
                labels = []
                self._labels_on_bubbles(layout, labels)
                for label in labels:
                    checked += 1
                    color = self._props(label).get("color", [255, 255, 255])
                    self.assertLess(sum(color[:3]), 3 * 160,
                                    "%s: %s on a count bubble is too light" %
                                    (name, label.get("member", {}).get("name")))
        self.assertGreater(checked, 2)


if __name__ == "__main__":
    unittest.main()

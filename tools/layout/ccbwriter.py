#!/usr/bin/env python3
"""Layout writer: turns a readable JSON description of a layout into a
compiled layout file (".ccbi", version 5) and dumps a .ccbi back to JSON.

    ccbwriter.py build dialog.json -o dialog.ccbi   # "-" reads stdin / writes stdout
    ccbwriter.py dump dialog.ccbi                   # JSON on stdout
    ccbwriter.py make SRC_DIR OUT_DIR [--check]     # every SRC_DIR/*.json -> OUT_DIR/*.ccbi
    ccbwriter.py serve                              # requests "N\\n"+JSON on stdin, answers "ok N\\n"+bytes

A description (every key but "root" may be left out):

    {
      "scriptControlled": false,
      "sequences": [
        {"name": "Pop", "id": 0, "duration": 1.0, "chainedTo": "Idle",
         "callbacks": [{"time": 0.5, "name": "onHalf", "target": "owner"}],
         "sounds": [{"time": 0.2, "file": "PopUpOpen.caf", "pitch": 1, "pan": 0, "gain": 1}]}
      ],
      "autoPlay": "Pop",
      "root": {
        "class": "CCLayerColor",
        "member": {"name": "m_panel", "target": "owner"},
        "properties": [
          {"name": "contentSize", "type": "Size", "value": [100, 100, "percent"]},
          {"name": "color", "type": "Color3", "value": [40, 90, 40]}
        ],
        "extraProperties": [],
        "animations": {
          "Pop": {"scale": {"keyframes": [
            {"time": 0, "value": [0.2, 0.2], "easing": "backOut"},
            {"time": 0.4, "value": [1, 1]}]}}
        },
        "children": []
      }
    }

Property values by type:
    Position      [x, y] or [x, y, positionType]   (bottomLeft topLeft topRight
                                                     bottomRight percent multiplyResolution)
    Size          [w, h] or [w, h, sizeType]       (absolute percent relativeContainer
                                                     horizontalPercent verticalPercent
                                                     multiplyResolution)
    Point, PointLock, FloatXY, FloatVar   [a, b]
    ScaleLock     [x, y] or [x, y, scaleType]      (absolute multiplyResolution)
    Float, Degrees                  number
    FloatScale    number or [number, scaleType]
    Integer, IntegerLabeled         integer
    Check                           true / false
    Byte                            0 to 255
    Color3                          [r, g, b]
    Color4FVar                      [[r, g, b, a], [r, g, b, a]]  (colour, variance)
    Flip                            [flipX, flipY]
    BlendFunc                       [src, dst]  (numbers or "GL_ONE", "GL_SRC_ALPHA", ...)
    SpriteFrame                     [sheet, frame] or "image.png" (a texture file)
    Animation                       [file, name]
    Texture, FntFile, Text, FontTTF, String, CCBFile    text
    Block           {"selector": "onTap", "target": "owner"}      (none root owner)
    BlockCCControl  {"selector": "onTap", "target": "owner", "events": ["touchUpInside"]}
Every property may carry "platform" (0 and 1 apply it; 2 and up only decode it).

Keyframes: {"time", "value", "easing", "easingOption"}; easing is a name (instant linear
easeIn easeOut easeInOut elasticIn elasticOut elasticInOut bounceIn bounceOut bounceInOut
backIn backOut backInOut) or its code; easeIn/Out/InOut take a rate (default 2) and the
elastic ones a period (default 0.3) as easingOption. The animated property's type follows
from its name (position scale skew rotation rotationX rotationY opacity color visible
displayFrame) unless "type" gives it.

A callback (Block, BlockCCControl, a sequence's "callbacks") that names a selector and a
member binding that names a member must give "target" root or owner. Sequence ids run
from 0 to 2147483647, the reader's range.

Errors name the place in the description: "$.root.children[1].properties[0].value: ...".

"dump" of a file this writer made builds back to the same bytes. A file made elsewhere
that the reader accepts may dump to a description that is for reading only: animations of
a sequence the file does not declare, sequence names used twice and keyframes without a
value do not build back, and text that is not UTF-8 shows with U+FFFD in its place.
Numbers that are not finite (which JSON cannot hold) make dump fail.
Standard library only.
"""

import json
import math
import os
import struct
import sys

MAGIC = b"ibcc"
VERSION = 5

PROP_TYPES = [
    "Position", "Size", "Point", "PointLock", "ScaleLock", "Degrees", "Integer", "Float",
    "FloatVar", "Check", "SpriteFrame", "Texture", "Byte", "Color3", "Color4FVar", "Flip",
    "BlendFunc", "FntFile", "Text", "FontTTF", "IntegerLabeled", "Block", "Animation",
    "CCBFile", "String", "BlockCCControl", "FloatScale", "FloatXY",
]
PROP_CODE = {name: code for code, name in enumerate(PROP_TYPES)}

POSITION_TYPES = ["bottomLeft", "topLeft", "topRight", "bottomRight", "percent",
                  "multiplyResolution"]
SIZE_TYPES = ["absolute", "percent", "relativeContainer", "horizontalPercent",
              "verticalPercent", "multiplyResolution"]
SCALE_TYPES = ["absolute", "multiplyResolution"]
TARGETS = ["none", "root", "owner"]
EASINGS = ["instant", "linear", "easeIn", "easeOut", "easeInOut", "elasticIn", "elasticOut",
           "elasticInOut", "bounceIn", "bounceOut", "bounceInOut", "backIn", "backOut",
           "backInOut"]
EASING_DEFAULT_OPTION = {2: 2.0, 3: 2.0, 4: 2.0, 5: 0.3, 6: 0.3, 7: 0.3}
CONTROL_EVENTS = ["touchDown", "touchDragInside", "touchDragOutside", "touchDragEnter",
                  "touchDragExit", "touchUpInside", "touchUpOutside", "touchCancel",
                  "valueChanged"]
GL_BLEND = {
    "GL_ZERO": 0, "GL_ONE": 1, "GL_SRC_COLOR": 0x300, "GL_ONE_MINUS_SRC_COLOR": 0x301,
    "GL_SRC_ALPHA": 0x302, "GL_ONE_MINUS_SRC_ALPHA": 0x303, "GL_DST_ALPHA": 0x304,
    "GL_ONE_MINUS_DST_ALPHA": 0x305, "GL_DST_COLOR": 0x306, "GL_ONE_MINUS_DST_COLOR": 0x307,
}
# Property types whose keyframes carry a value, and the type of the animatable names.
KEYFRAME_TYPES = {"Position", "ScaleLock", "FloatXY", "Degrees", "Check", "SpriteFrame",
                  "Byte", "Color3"}
ANIMATED_TYPE_BY_NAME = {
    "position": "Position", "scale": "ScaleLock", "skew": "FloatXY", "rotation": "Degrees",
    "rotationX": "Degrees", "rotationY": "Degrees", "opacity": "Byte", "color": "Color3",
    "visible": "Check", "displayFrame": "SpriteFrame",
}

INT32_MIN = -(2 ** 31)
INT32_MAX = 2 ** 31 - 1
UINT32_MAX = 2 ** 32 - 2  # n + 1 must fit in 32 bits


class LayoutError(Exception):
    def __init__(self, path, message):
        super().__init__("%s: %s" % (path, message))
        self.path = path
        self.message = message


# --------------------------------------------------------------------------- encoding

class ByteWriter:
    """Bytes of a layout file; integers are Elias-gamma coded, least significant bit of
    each byte first, and end on a byte boundary."""

    def __init__(self):
        self.out = bytearray()

    def bits(self, bits):
        current = 0
        n = 0
        for bit in bits:
            if bit:
                current |= 1 << n
            n += 1
            if n == 8:
                self.out.append(current)
                current = 0
                n = 0
        if n:
            self.out.append(current)

    def uint(self, n):
        v = n + 1
        z = v.bit_length() - 1
        self.bits([0] * z + [1] + [(v >> i) & 1 for i in range(z - 1, -1, -1)])

    def sint(self, n):
        self.uint(2 * n if n >= 0 else -2 * n - 1)

    def byte(self, b):
        self.out.append(b & 0xFF)

    def bool(self, b):
        self.out.append(1 if b else 0)

    def float(self, f):
        f = float(f)
        if f == 0.0 and math.copysign(1.0, f) > 0:
            self.byte(0)
        elif f == 1.0:
            self.byte(1)
        elif f == -1.0:
            self.byte(2)
        elif f == 0.5:
            self.byte(3)
        elif f.is_integer() and INT32_MIN <= f <= INT32_MAX:
            self.byte(4)
            self.sint(int(f))
        else:
            self.byte(5)
            self.out += struct.pack("<f", f)

    def utf8(self, text):
        data = text.encode("utf-8")
        self.out += struct.pack(">H", len(data))
        self.out += data


class Strings:
    def __init__(self):
        self.table = []
        self.index = {}

    def ref(self, text):
        if text not in self.index:
            self.index[text] = len(self.table)
            self.table.append(text)
        return self.index[text]


# --------------------------------------------------------------------------- checks

def _kind(value):
    return type(value).__name__ if value is not None else "null"


def need_number(v, path):
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        raise LayoutError(path, "expected a number, got %s" % _kind(v))
    if isinstance(v, float) and not math.isfinite(v):
        raise LayoutError(path, "expected a finite number")
    try:
        struct.pack("<f", float(v))
    except OverflowError:
        raise LayoutError(path, "number %r is too large for the file" % v)
    return v


def need_int(v, path, lo=INT32_MIN, hi=INT32_MAX):
    if isinstance(v, bool) or not isinstance(v, int):
        raise LayoutError(path, "expected a whole number, got %s" % _kind(v))
    if not lo <= v <= hi:
        raise LayoutError(path, "%d is outside %d to %d" % (v, lo, hi))
    return v


def need_target(d, path, named, what):
    """The target code of a callback or member binding. One that names a
    selector or member must say whose it is ("root" or "owner"): without a
    target the reader would drop it silently."""
    if "target" not in d:
        if named:
            raise LayoutError(path, "%s needs a \"target\" (root or owner)" % what)
        return 0
    code = named_code(d["target"], path + ".target", TARGETS, "target")
    if named and code == 0:
        raise LayoutError(path + ".target",
                          "%s with target none is never called; give root or owner" % what)
    return code


def need_bool(v, path):
    if not isinstance(v, bool):
        raise LayoutError(path, "expected true or false, got %s" % _kind(v))
    return v


def need_str(v, path):
    if not isinstance(v, str):
        raise LayoutError(path, "expected a text, got %s" % _kind(v))
    if len(v.encode("utf-8")) > 0xFFFF:
        raise LayoutError(path, "text longer than 65535 bytes")
    return v


def need_list(v, path, n=None):
    if not isinstance(v, list):
        raise LayoutError(path, "expected a list, got %s" % _kind(v))
    if n is not None and len(v) not in (n if isinstance(n, tuple) else (n,)):
        want = " or ".join(str(x) for x in (n if isinstance(n, tuple) else (n,)))
        raise LayoutError(path, "expected %s elements, got %d" % (want, len(v)))
    return v


def need_dict(v, path, allowed):
    if not isinstance(v, dict):
        raise LayoutError(path, "expected an object, got %s" % _kind(v))
    for key in v:
        if key not in allowed:
            raise LayoutError(path, "unknown key %r (known: %s)" % (key, ", ".join(allowed)))
    return v


def named_code(v, path, names, what):
    if isinstance(v, str):
        if v not in names:
            raise LayoutError(path, "unknown %s %r (known: %s)" % (what, v, ", ".join(names)))
        return names.index(v)
    return need_int(v, path, 0, UINT32_MAX)


# --------------------------------------------------------------------------- values

def write_value(w, s, ptype, v, path):
    """Writes the value bytes of a property of type `ptype`."""
    def pair(v):
        need_list(v, path, 2)
        return [need_number(x, "%s[%d]" % (path, i)) for i, x in enumerate(v)]

    if ptype in ("Position", "Size", "ScaleLock"):
        need_list(v, path, (2, 3))
        x = need_number(v[0], path + "[0]")
        y = need_number(v[1], path + "[1]")
        names = {"Position": POSITION_TYPES, "Size": SIZE_TYPES, "ScaleLock": SCALE_TYPES}[ptype]
        t = named_code(v[2], path + "[2]", names, ptype[0].lower() + ptype[1:] + " type") \
            if len(v) == 3 else 0
        w.float(x)
        w.float(y)
        w.uint(t)
    elif ptype in ("Point", "PointLock", "FloatXY", "FloatVar"):
        a, b = pair(v)
        w.float(a)
        w.float(b)
    elif ptype in ("Float", "Degrees"):
        w.float(need_number(v, path))
    elif ptype == "FloatScale":
        if isinstance(v, list):
            need_list(v, path, 2)
            w.float(need_number(v[0], path + "[0]"))
            w.uint(named_code(v[1], path + "[1]", SCALE_TYPES, "scale type"))
        else:
            w.float(need_number(v, path))
            w.uint(0)
    elif ptype in ("Integer", "IntegerLabeled"):
        w.sint(need_int(v, path))
    elif ptype == "Check":
        w.bool(need_bool(v, path))
    elif ptype == "Byte":
        w.byte(need_int(v, path, 0, 255))
    elif ptype == "Color3":
        need_list(v, path, 3)
        for i, c in enumerate(v):
            w.byte(need_int(c, "%s[%d]" % (path, i), 0, 255))
    elif ptype == "Color4FVar":
        need_list(v, path, 2)
        for i, colour in enumerate(v):
            need_list(colour, "%s[%d]" % (path, i), 4)
            for j, c in enumerate(colour):
                w.float(need_number(c, "%s[%d][%d]" % (path, i, j)))
    elif ptype == "Flip":
        need_list(v, path, 2)
        w.bool(need_bool(v[0], path + "[0]"))
        w.bool(need_bool(v[1], path + "[1]"))
    elif ptype == "BlendFunc":
        need_list(v, path, 2)
        for i, f in enumerate(v):
            p = "%s[%d]" % (path, i)
            if isinstance(f, str):
                if f not in GL_BLEND:
                    raise LayoutError(p, "unknown blend factor %r (known: %s)"
                                      % (f, ", ".join(GL_BLEND)))
                f = GL_BLEND[f]
            w.uint(need_int(f, p, 0, UINT32_MAX))
    elif ptype == "SpriteFrame":
        if isinstance(v, str):
            sheet, frame = "", v
        else:
            need_list(v, path, 2)
            sheet = need_str(v[0], path + "[0]")
            frame = need_str(v[1], path + "[1]")
        w.uint(s.ref(sheet))
        w.uint(s.ref(frame))
    elif ptype == "Animation":
        need_list(v, path, 2)
        w.uint(s.ref(need_str(v[0], path + "[0]")))
        w.uint(s.ref(need_str(v[1], path + "[1]")))
    elif ptype in ("Texture", "FntFile", "Text", "FontTTF", "String", "CCBFile"):
        w.uint(s.ref(need_str(v, path)))
    elif ptype in ("Block", "BlockCCControl"):
        keys = ["selector", "target"] + (["events"] if ptype == "BlockCCControl" else [])
        need_dict(v, path, keys)
        selector = need_str(v.get("selector", ""), path + ".selector")
        w.uint(s.ref(selector))
        w.uint(need_target(v, path, selector != "", "a callback"))
        if ptype == "BlockCCControl":
            events = v.get("events", 0)
            if isinstance(events, list):
                bits = 0
                for i, e in enumerate(events):
                    bits |= 1 << named_code(e, "%s.events[%d]" % (path, i), CONTROL_EVENTS,
                                            "control event")
                events = bits
            w.uint(need_int(events, path + ".events", 0, UINT32_MAX))
    else:  # pragma: no cover - the type was checked before
        raise LayoutError(path, "unknown property type %r" % ptype)


def write_keyframe_value(w, s, ptype, v, path):
    if ptype in ("Position", "ScaleLock", "FloatXY"):
        need_list(v, path, 2)
        w.float(need_number(v[0], path + "[0]"))
        w.float(need_number(v[1], path + "[1]"))
    elif ptype == "Degrees":
        w.float(need_number(v, path))
    elif ptype == "Check":
        w.bool(need_bool(v, path))
    elif ptype == "Byte":
        w.byte(need_int(v, path, 0, 255))
    elif ptype == "Color3":
        need_list(v, path, 3)
        for i, c in enumerate(v):
            w.byte(need_int(c, "%s[%d]" % (path, i), 0, 255))
    elif ptype == "SpriteFrame":
        write_value(w, s, "SpriteFrame", v, path)


# --------------------------------------------------------------------------- document

class Writer:
    def __init__(self, doc):
        self.doc = doc
        self.strings = Strings()
        self.body = ByteWriter()
        self.script = False
        self.seq_ids = {}  # name -> id
        self.ids = set()

    def seq_ref(self, ref, path):
        if isinstance(ref, str):
            if ref in self.seq_ids:
                return self.seq_ids[ref]
            if ref.lstrip("-").isdigit() and int(ref) in self.ids:
                return int(ref)
            raise LayoutError(path, "no sequence named %r" % ref)
        need_int(ref, path)
        if ref not in self.ids:
            raise LayoutError(path, "no sequence with id %d" % ref)
        return ref

    def build(self):
        doc = need_dict(self.doc, "$", ["scriptControlled", "sequences", "autoPlay", "root"])
        if "root" not in doc:
            raise LayoutError("$", "a layout needs a \"root\" node")
        self.script = need_bool(doc.get("scriptControlled", False), "$.scriptControlled")
        sequences = need_list(doc.get("sequences", []), "$.sequences")
        for i, seq in enumerate(sequences):
            path = "$.sequences[%d]" % i
            need_dict(seq, path, ["name", "id", "duration", "chainedTo", "callbacks", "sounds"])
            # The reader keeps sequence ids in a signed 32-bit int.
            sid = need_int(seq.get("id", i), path + ".id", 0, INT32_MAX)
            if sid in self.ids:
                raise LayoutError(path + ".id", "sequence id %d is used twice" % sid)
            self.ids.add(sid)
            name = need_str(seq.get("name", "Timeline %d" % sid), path + ".name")
            if name in self.seq_ids:
                raise LayoutError(path + ".name", "sequence name %r is used twice" % name)
            self.seq_ids[name] = sid

        w = self.body
        s = self.strings
        w.uint(len(sequences))
        for i, seq in enumerate(sequences):
            path = "$.sequences[%d]" % i
            sid = need_int(seq.get("id", i), path + ".id", 0, INT32_MAX)
            w.float(need_number(seq.get("duration", 0), path + ".duration"))
            w.uint(s.ref(seq.get("name", "Timeline %d" % sid)))
            w.uint(sid)
            chained = seq.get("chainedTo")
            w.sint(-1 if chained is None else self.seq_ref(chained, path + ".chainedTo"))
            callbacks = need_list(seq.get("callbacks", []), path + ".callbacks")
            w.uint(len(callbacks))
            for j, cb in enumerate(callbacks):
                p = "%s.callbacks[%d]" % (path, j)
                need_dict(cb, p, ["time", "name", "target"])
                w.float(need_number(cb.get("time", 0), p + ".time"))
                cb_name = need_str(cb.get("name", ""), p + ".name")
                w.uint(s.ref(cb_name))
                w.uint(need_target(cb, p, cb_name != "", "a callback"))
            sounds = need_list(seq.get("sounds", []), path + ".sounds")
            w.uint(len(sounds))
            for j, snd in enumerate(sounds):
                p = "%s.sounds[%d]" % (path, j)
                need_dict(snd, p, ["time", "file", "pitch", "pan", "gain"])
                if "file" not in snd:
                    raise LayoutError(p, "a sound keyframe needs a \"file\"")
                w.float(need_number(snd.get("time", 0), p + ".time"))
                w.uint(s.ref(need_str(snd["file"], p + ".file")))
                w.float(need_number(snd.get("pitch", 1), p + ".pitch"))
                w.float(need_number(snd.get("pan", 0), p + ".pan"))
                w.float(need_number(snd.get("gain", 1), p + ".gain"))
        auto = doc.get("autoPlay")
        w.sint(-1 if auto is None else self.seq_ref(auto, "$.autoPlay"))
        self.node(doc["root"], "$.root")

        out = ByteWriter()
        out.out += MAGIC
        out.uint(VERSION)
        out.bool(self.script)
        out.uint(len(s.table))
        for text in s.table:
            out.utf8(text)
        out.out += w.out
        return bytes(out.out)

    def node(self, node, path):
        w = self.body
        s = self.strings
        need_dict(node, path, ["class", "controller", "member", "properties", "extraProperties",
                               "animations", "children"])
        if "class" not in node:
            raise LayoutError(path, "a node needs a \"class\"")
        w.uint(s.ref(need_str(node["class"], path + ".class")))
        if self.script:
            w.uint(s.ref(need_str(node.get("controller", ""), path + ".controller")))
        elif "controller" in node:
            raise LayoutError(path + ".controller",
                              "only a script-controlled layout names controllers")
        member = node.get("member")
        if member is None:
            w.uint(0)
        else:
            p = path + ".member"
            need_dict(member, p, ["name", "target"])
            target = need_target(member, p, "name" in member, "a member binding")
            w.uint(target)
            if target != 0:
                if "name" not in member:
                    raise LayoutError(p, "a member binding needs a \"name\"")
                w.uint(s.ref(need_str(member["name"], p + ".name")))

        animations = node.get("animations", {})
        need_dict(animations, path + ".animations", list(animations) if isinstance(
            animations, dict) else [])
        w.uint(len(animations))
        for seq_key, props in animations.items():
            p = "%s.animations[%s]" % (path, json.dumps(seq_key))
            w.uint(self.seq_ref(seq_key, p))
            if not isinstance(props, dict):
                raise LayoutError(p, "expected an object of animated properties")
            w.uint(len(props))
            for name, prop in props.items():
                pp = "%s[%s]" % (p, json.dumps(name))
                need_dict(prop, pp, ["type", "keyframes"])
                ptype = prop.get("type", ANIMATED_TYPE_BY_NAME.get(name))
                if ptype is None:
                    raise LayoutError(pp, "cannot tell the type of animated property %r; "
                                          "give \"type\"" % name)
                if ptype not in PROP_CODE:
                    raise LayoutError(pp + ".type", "unknown property type %r" % ptype)
                if ptype not in KEYFRAME_TYPES:
                    raise LayoutError(pp + ".type", "properties of type %s cannot be animated"
                                      % ptype)
                w.uint(s.ref(name))
                w.uint(PROP_CODE[ptype])
                keyframes = need_list(prop.get("keyframes", []), pp + ".keyframes")
                w.uint(len(keyframes))
                last = None
                for k, kf in enumerate(keyframes):
                    kp = "%s.keyframes[%d]" % (pp, k)
                    need_dict(kf, kp, ["time", "value", "easing", "easingOption"])
                    t = need_number(kf.get("time", 0), kp + ".time")
                    if last is not None and t < last:
                        raise LayoutError(kp + ".time", "keyframes must be in time order")
                    last = t
                    easing = named_code(kf.get("easing", "linear"), kp + ".easing", EASINGS,
                                        "easing")
                    w.float(t)
                    w.uint(easing)
                    if 2 <= easing <= 7:
                        w.float(need_number(kf.get("easingOption",
                                                   EASING_DEFAULT_OPTION[easing]),
                                            kp + ".easingOption"))
                    elif "easingOption" in kf:
                        raise LayoutError(kp + ".easingOption",
                                          "easing %s takes no option" % EASINGS[easing]
                                          if easing < len(EASINGS) else "this easing takes no "
                                                                        "option")
                    if "value" not in kf:
                        raise LayoutError(kp, "a keyframe needs a \"value\"")
                    write_keyframe_value(w, s, ptype, kf["value"], kp + ".value")

        regular = need_list(node.get("properties", []), path + ".properties")
        extra = need_list(node.get("extraProperties", []), path + ".extraProperties")
        w.uint(len(regular))
        w.uint(len(extra))
        for key, props in (("properties", regular), ("extraProperties", extra)):
            for i, prop in enumerate(props):
                p = "%s.%s[%d]" % (path, key, i)
                need_dict(prop, p, ["name", "type", "value", "platform"])
                for needed in ("name", "type", "value"):
                    if needed not in prop:
                        raise LayoutError(p, "a property needs a \"%s\"" % needed)
                ptype = prop["type"]
                if ptype not in PROP_CODE:
                    raise LayoutError(p + ".type", "unknown property type %r (known: %s)"
                                      % (ptype, ", ".join(PROP_TYPES)))
                w.uint(PROP_CODE[ptype])
                w.uint(s.ref(need_str(prop["name"], p + ".name")))
                w.byte(need_int(prop.get("platform", 0), p + ".platform", 0, 255))
                write_value(w, s, ptype, prop["value"], p + ".value")

        children = need_list(node.get("children", []), path + ".children")
        w.uint(len(children))
        for i, child in enumerate(children):
            self.node(child, "%s.children[%d]" % (path, i))


def build(doc):
    """The .ccbi bytes of a description; raises LayoutError."""
    return Writer(doc).build()


# --------------------------------------------------------------------------- dump

class DumpError(Exception):
    pass


class ByteReader:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.bit = 0

    def _bit(self):
        if self.pos >= len(self.data):
            raise DumpError("the file ends early (at byte %d)" % self.pos)
        b = (self.data[self.pos] >> self.bit) & 1
        self.bit += 1
        if self.bit == 8:
            self.bit = 0
            self.pos += 1
        return b

    def uint(self):
        z = 0
        while self._bit() == 0:
            z += 1
            if z > 32:
                raise DumpError("an integer longer than 32 bits at byte %d" % self.pos)
        v = 1
        for _ in range(z):
            v = (v << 1) | self._bit()
        if self.bit:
            self.bit = 0
            self.pos += 1
        return v - 1

    def sint(self):
        v = self.uint() + 1
        return (v - 1) // 2 if v % 2 else -(v // 2)

    def byte(self):
        if self.pos >= len(self.data):
            raise DumpError("the file ends early (at byte %d)" % self.pos)
        b = self.data[self.pos]
        self.pos += 1
        return b

    def float(self):
        t = self.byte()
        if t < 4:
            return [0.0, 1.0, -1.0, 0.5][t]
        if t == 4:
            return float(self.sint())
        if self.pos + 4 > len(self.data):
            raise DumpError("the file ends early (at byte %d)" % self.pos)
        f = struct.unpack("<f", self.data[self.pos:self.pos + 4])[0]
        if not math.isfinite(f):
            # JSON has no such number, and the writer refuses one.
            raise DumpError("a number that is not finite (%r) at byte %d" % (f, self.pos))
        self.pos += 4
        return f

    def utf8(self):
        if self.pos + 2 > len(self.data):
            raise DumpError("the file ends early (at byte %d)" % self.pos)
        n = (self.data[self.pos] << 8) | self.data[self.pos + 1]
        self.pos += 2
        if self.pos + n > len(self.data):
            raise DumpError("the file ends early (at byte %d)" % self.pos)
        raw = bytes(self.data[self.pos:self.pos + n]).split(b"\0")[0]
        self.pos += n
        return raw.decode("utf-8", errors="replace")


def _num(f):
    """A float as the shortest decimal that gives the same single-precision value."""
    if f.is_integer():
        return int(f)
    for digits in range(1, 10):
        text = "%.*g" % (digits, f)
        if struct.pack("<f", float(text)) == struct.pack("<f", f):
            return float(text)
    return f


def _code_name(code, names):
    return names[code] if 0 <= code < len(names) else code


class Dumper:
    def __init__(self, data):
        self.r = ByteReader(data)
        self.strings = []
        self.script = False
        self.seq_names = {}

    def string(self):
        i = self.r.uint()
        if i >= len(self.strings):
            raise DumpError("string reference %d outside the table of %d" % (i, len(self.strings)))
        return self.strings[i]

    def dump(self):
        r = self.r
        if bytes(r.data[:4]) != MAGIC:
            raise DumpError("not a layout file (no \"ibcc\" at the start)")
        r.pos = 4
        version = r.uint()
        if version != VERSION:
            raise DumpError("layout version %d; this tool reads %d" % (version, VERSION))
        self.script = bool(r.byte())
        self.strings = [r.utf8() for _ in range(r.uint())]
        doc = {}
        if self.script:
            doc["scriptControlled"] = True
        sequences = []
        for _ in range(r.uint()):
            seq = {"duration": _num(r.float())}
            seq["name"] = self.string()
            seq["id"] = r.uint()
            chained = r.sint()
            if chained != -1:
                seq["chainedTo"] = chained
            callbacks = []
            for _ in range(r.uint()):
                t = _num(r.float())
                name = self.string()
                callbacks.append({"time": t, "name": name,
                                  "target": _code_name(r.uint(), TARGETS)})
            if callbacks:
                seq["callbacks"] = callbacks
            sounds = []
            for _ in range(r.uint()):
                snd = {"time": _num(r.float()), "file": self.string()}
                snd["pitch"] = _num(r.float())
                snd["pan"] = _num(r.float())
                snd["gain"] = _num(r.float())
                sounds.append(snd)
            if sounds:
                seq["sounds"] = sounds
            sequences.append(seq)
            self.seq_names[seq["id"]] = seq["name"]
        if sequences:
            doc["sequences"] = sequences
        auto = r.sint()
        if auto != -1:
            doc["autoPlay"] = auto
        doc["root"] = self.node()
        return doc

    def value(self, ptype):
        r = self.r
        if ptype in ("Position", "Size", "ScaleLock"):
            x = _num(r.float())
            y = _num(r.float())
            names = {"Position": POSITION_TYPES, "Size": SIZE_TYPES,
                     "ScaleLock": SCALE_TYPES}[ptype]
            return [x, y, _code_name(r.uint(), names)]
        if ptype in ("Point", "PointLock", "FloatXY", "FloatVar"):
            return [_num(r.float()), _num(r.float())]
        if ptype in ("Float", "Degrees"):
            return _num(r.float())
        if ptype == "FloatScale":
            f = _num(r.float())
            return [f, _code_name(r.uint(), SCALE_TYPES)]
        if ptype in ("Integer", "IntegerLabeled"):
            return r.sint()
        if ptype == "Check":
            return bool(r.byte())
        if ptype == "Byte":
            return r.byte()
        if ptype == "Color3":
            return [r.byte(), r.byte(), r.byte()]
        if ptype == "Color4FVar":
            values = [_num(r.float()) for _ in range(8)]
            return [values[:4], values[4:]]
        if ptype == "Flip":
            return [bool(r.byte()), bool(r.byte())]
        if ptype == "BlendFunc":
            return [r.uint(), r.uint()]
        if ptype in ("SpriteFrame", "Animation"):
            return [self.string(), self.string()]
        if ptype in ("Texture", "FntFile", "Text", "FontTTF", "String", "CCBFile"):
            return self.string()
        if ptype in ("Block", "BlockCCControl"):
            v = {"selector": self.string(), "target": _code_name(r.uint(), TARGETS)}
            if ptype == "BlockCCControl":
                v["events"] = r.uint()
            return v
        raise DumpError("unknown property type %r" % ptype)

    def keyframe_value(self, ptype):
        r = self.r
        if ptype in ("Position", "ScaleLock", "FloatXY"):
            return [_num(r.float()), _num(r.float())]
        if ptype == "Degrees":
            return _num(r.float())
        if ptype == "Check":
            return bool(r.byte())
        if ptype == "Byte":
            return r.byte()
        if ptype == "Color3":
            return [r.byte(), r.byte(), r.byte()]
        if ptype == "SpriteFrame":
            return [self.string(), self.string()]
        return None

    def node(self):
        r = self.r
        node = {"class": self.string()}
        if self.script:
            node["controller"] = self.string()
        target = r.uint()
        if target != 0:
            node["member"] = {"name": self.string(), "target": _code_name(target, TARGETS)}
        animations = {}
        for _ in range(r.uint()):
            sid = r.uint()
            props = {}
            for _ in range(r.uint()):
                name = self.string()
                code = r.uint()
                if code >= len(PROP_TYPES):
                    raise DumpError("unknown property type code %d" % code)
                ptype = PROP_TYPES[code]
                keyframes = []
                for _ in range(r.uint()):
                    kf = {"time": _num(r.float())}
                    easing = r.uint()
                    kf["easing"] = _code_name(easing, EASINGS)
                    if 2 <= easing <= 7:
                        kf["easingOption"] = _num(r.float())
                    value = self.keyframe_value(ptype)
                    if value is not None:
                        kf["value"] = value
                    keyframes.append(kf)
                props[name] = {"type": ptype, "keyframes": keyframes}
            key = self.seq_names.get(sid)
            animations[key if key is not None else str(sid)] = props
        if animations:
            node["animations"] = animations
        regular = r.uint()
        extra = r.uint()
        props = []
        for _ in range(regular + extra):
            code = r.uint()
            name = self.string()
            platform = r.byte()
            if code >= len(PROP_TYPES):
                raise DumpError("unknown property type code %d" % code)
            prop = {"name": name, "type": PROP_TYPES[code], "value": self.value(PROP_TYPES[code])}
            if platform:
                prop["platform"] = platform
            props.append(prop)
        if regular:
            node["properties"] = props[:regular]
        if extra:
            node["extraProperties"] = props[regular:]
        children = [self.node() for _ in range(r.uint())]
        if children:
            node["children"] = children
        return node


def dump(data):
    """The description of .ccbi bytes; raises DumpError."""
    return Dumper(data).dump()


# --------------------------------------------------------------------------- command line

def _load_json(path):
    if path == "-":
        text = sys.stdin.read()
    else:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    try:
        return json.loads(text)
    except json.JSONDecodeError as e:
        raise LayoutError("$", "not JSON: %s (line %d, column %d)" % (e.msg, e.lineno, e.colno))


def _read_bytes(path):
    if path == "-":
        return sys.stdin.buffer.read()
    with open(path, "rb") as f:
        return f.read()


def _write(path, data):
    if path == "-":
        sys.stdout.buffer.write(data)
        sys.stdout.flush()
    else:
        with open(path, "wb") as f:
            f.write(data)


def _cmd_build(args):
    _write(args.output, build(_load_json(args.input)))
    return 0


def _cmd_dump(args):
    print(json.dumps(dump(_read_bytes(args.input)), indent=2, ensure_ascii=False,
                     allow_nan=False))
    return 0


def _cmd_make(args):
    stale = []
    for name in sorted(os.listdir(args.src)):
        if not name.endswith(".json"):
            continue
        try:
            data = build(_load_json(os.path.join(args.src, name)))
        except LayoutError as e:
            print("error: %s: %s" % (name, e), file=sys.stderr)
            return 1
        target = os.path.join(args.out, name[:-5] + ".ccbi")
        old = _read_bytes(target) if os.path.exists(target) else None
        if old != data:
            if args.check:
                stale.append(target)
            else:
                os.makedirs(args.out, exist_ok=True)
                _write(target, data)
                print("wrote", target)
    if stale:
        print("stale (run ccbwriter.py make): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


def _serve(inp, out):
    """Writes layouts for a test program over a pipe, one process for all.

    Each request is a decimal byte count, a newline and that many bytes of
    JSON; each answer is "ok N" or "error N", a newline and N bytes: the
    .ccbi, or the writer's message. Ends at the end of the input."""
    while True:
        header = inp.readline()
        if not header:
            return 0
        try:
            n = int(header)
        except ValueError:
            print("error: bad request header %r" % header[:40], file=sys.stderr)
            return 2
        text = inp.read(n)
        if len(text) != n:
            return 2
        try:
            try:
                doc = json.loads(text.decode("utf-8"))
            except (UnicodeDecodeError, json.JSONDecodeError) as e:
                raise LayoutError("$", "not JSON: %s" % e)
            status, payload = b"ok", build(doc)
        except LayoutError as e:
            status, payload = b"error", str(e).encode("utf-8")
        out.write(b"%s %d\n" % (status, len(payload)))
        out.write(payload)
        out.flush()


def _cmd_serve(args):
    return _serve(sys.stdin.buffer, sys.stdout.buffer)


def _parser():
    import argparse
    parser = argparse.ArgumentParser(
        prog="ccbwriter.py", description=__doc__,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", metavar="{build,dump,make,serve}")
    p = commands.add_parser("build", help="a JSON description to .ccbi bytes")
    p.add_argument("input", help="the description (- reads stdin)")
    p.add_argument("-o", dest="output", default="-", help="the .ccbi file (- or none: stdout)")
    p.set_defaults(run=_cmd_build)
    p = commands.add_parser("dump", help="a .ccbi file back to JSON on stdout")
    p.add_argument("input", help="the .ccbi file (- reads stdin)")
    p.set_defaults(run=_cmd_dump)
    p = commands.add_parser("make", help="every SRC/*.json to OUT/*.ccbi")
    p.add_argument("src")
    p.add_argument("out")
    p.add_argument("--check", action="store_true",
                   help="write nothing; fail when a written layout is stale")
    p.set_defaults(run=_cmd_make)
    p = commands.add_parser("serve", help="layouts for a test program over stdin/stdout")
    p.set_defaults(run=_cmd_serve)
    return parser


def main(argv):
    parser = _parser()
    try:
        args = parser.parse_args(argv[1:])
    except SystemExit as e:  # argparse's usage errors and --help
        return e.code
    if args.command is None:
        parser.print_usage(sys.stderr)
        return 2
    try:
        return args.run(args)
    except (LayoutError, DumpError, OSError) as e:
        print("error: %s" % e, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

"""The player's profile commands against a real server."""

import http.client
import json
import os
import sqlite3
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import farmserver as fs  # noqa: E402
from test_farmserver import NOW, SALT, PlayerCase, ServerCase  # noqa: E402
from farmsrv.commands import profile  # noqa: E402
from farmsrv import pictures  # noqa: E402
from farmsrv.commands.friends import neighbours  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
JPEG = open(os.path.join(HERE, "..", "tests", "data", "images", "quadrants.jpg"), "rb").read()
PROGRESSIVE = open(os.path.join(HERE, "..", "fuzz", "corpus", "fuzz_jpeg", "progressive.jpg"),
                   "rb").read()


def png(width, height, colour=2, depth=8, rows=None):
    """A PNG of the given size whose pixels are all zero."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
    channels = {0: 1, 2: 3, 6: 4}[colour]
    raw = rows if rows is not None else b"".join(
        b"\0" + bytes(width * channels) for _ in range(height))
    return (pictures.PNG_SIGNATURE +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class ChangeSexTest(ServerCase):
    def setUp(self):
        super().setUp()
        self.start()
        self.me, _ = self.login()

    def session_call(self, cmds):
        return self.call(cmds, gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]))

    def stored_sex(self):
        db = sqlite3.connect(os.path.join(self.dir.name, fs.DB_FILE_NAME))
        login = json.loads(db.execute("SELECT login FROM players").fetchone()[0])
        db.close()
        return login.get("sex")

    def test_stores_the_choice_and_a_new_login_hands_it_out(self):
        self.assertEqual(self.stored_sex(), "2")
        item = self.session_call([("user/ChangeSex", [("sex", 3)])])["response"][0]
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"], {"sex": "3"})
        self.assertEqual(self.stored_sex(), "3")
        login, _ = self.login(now=NOW + 5)  # a new body, not a replay
        self.assertEqual(login["sex"], "3")

    def test_refuses_other_values_and_keeps_the_old_one(self):
        for params in ([("sex", 1)], [("sex", 4)], [("sex", "male")], []):
            item = self.session_call([("user/ChangeSex", params)])["response"][0]
            self.assertEqual(item["status"], 0, params)
            self.assertEqual(item["errorCode"], fs.CODE_BAD_PARAMS, params)
        self.assertEqual(self.stored_sex(), "2")

    def test_needs_a_session(self):
        reply = self.call([("user/ChangeSex", [("sex", 3)])])
        self.assertEqual(reply.get("errorCode"), fs.CODE_RELOGIN)
        self.assertEqual(self.stored_sex(), "2")

    def test_a_replayed_body_is_applied_once(self):
        body = fs.build_envelope(SALT, [("user/ChangeSex", [("sex", 3)])],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]))
        first = self.post(body)
        second = self.post(body)
        self.assertEqual(first, second)
        self.assertEqual(self.stored_sex(), "3")


class PictureReaderTest(unittest.TestCase):
    def test_reads_the_pictures_a_player_can_upload(self):
        for data, expected in ((JPEG, ("jpeg", 16, 16)), (PROGRESSIVE, ("jpeg", 16, 16)),
                               (png(90, 90), ("png", 90, 90)), (png(3, 2, colour=6), ("png", 3, 2))):
            self.assertEqual(pictures.picture_info(data), expected)

    def test_refuses_what_it_cannot_read(self):
        good = png(4, 4)
        cases = {
            "empty": b"",
            "text": b"GIF89a not a picture",
            "jpeg cut in its scan": JPEG[:len(JPEG) // 2],
            "jpeg without its end": JPEG[:-2],
            "jpeg header only": JPEG[:2],
            "png with a wrong checksum": good[:-5] + bytes([good[-5] ^ 1]) + good[-4:],
            "png without its end": good[:-12],
            "png with short image data": png(4, 4, rows=b"\0" * 10),
            "png of 16 bits": png(4, 4, depth=16, rows=b"\0" * 4 * 25),
            "png with an unknown row filter": png(1, 1, rows=b"\x09\0\0\0"),
        }
        for name, data in cases.items():
            with self.subTest(name):
                with self.assertRaises(pictures.PictureError):
                    pictures.picture_info(data)

    def test_size_limits(self):
        with self.assertRaises(pictures.PictureTooLarge):
            pictures.picture_info(png(pictures.MAX_SIDE + 1, 1))
        with self.assertRaises(pictures.PictureTooLarge):
            pictures.picture_info(JPEG + b"\0" * pictures.MAX_BYTES)
        self.assertEqual(pictures.picture_info(png(pictures.MAX_SIDE, 1))[1], pictures.MAX_SIDE)


class ProfileCase(PlayerCase):
    def album(self, gameuid=None):
        return self.stored(gameuid)[1]["user_album"]

    def upload(self, seq, data, who=None, filename="photo.jpg"):
        """Posts "user/UploadPhotoCN" as the game does: a form with the file
        and the signed command; the reply item."""
        who = who or self.me
        self.now += self.step
        envelope = fs.build_envelope(SALT, [("user/UploadPhotoCN", [("photo_seq", seq)])],
                                     gameuid=who["gameuid"], authcode=int(who["authcode"]),
                                     now=self.now)
        boundary = "----profiletest"
        body = b""
        for name, fname, part in (("file", filename, data), ("data", None, envelope)):
            disp = 'form-data; name="%s"' % name + ('; filename="%s"' % fname if fname else "")
            body += (b"--" + boundary.encode() + b"\r\nContent-Disposition: " + disp.encode() +
                     b"\r\n\r\n" + part + b"\r\n")
        body += b"--" + boundary.encode() + b"--\r\n"
        self.last_upload = body
        status, reply = self.post(body, path="/upload", headers={
            "Content-Type": "multipart/form-data; boundary=" + boundary})
        self.assertEqual(status, 200, reply)
        return json.loads(reply)["response"][0]

    def get(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request("GET", path)
            resp = conn.getresponse()
            return resp.status, resp.getheader("Content-Type"), resp.read()
        finally:
            conn.close()

    def photo_path(self, seq, gameuid=None):
        padded = "%08d" % (gameuid or self.gameuid)
        return "/photos/%s/%s/%d_%d.jpg" % (padded[:3], padded[3:6], gameuid or self.gameuid, seq)


class FarmNameTest(ProfileCase):
    def test_renames_the_farm_and_a_new_login_hands_the_name_out(self):
        item = self.run_cmd("user/ChangeFarmName", [("farmname", "  Sunny Acres ")])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(item["data"], {"displayname": "Sunny Acres"})
        self.assertEqual(self.stored()[0]["displayname"], "Sunny Acres")
        login, _ = self.login(now=self.now + 5)
        self.assertEqual(login["displayname"], "Sunny Acres")

    def test_accepts_fifteen_characters_of_any_script(self):
        item = self.run_cmd("user/ChangeFarmName", [("farmname", "农场" * 7 + "é")])
        self.assertEqual(item["status"], 1, item)

    def test_refuses_names_the_field_cannot_give(self):
        for name in ("", "   ", "x" * 16, "a\nb", "a\u200eb", "tab\there"):
            with self.subTest(repr(name)):
                item = self.run_cmd("user/ChangeFarmName", [("farmname", name)])
                self.assertEqual((item["status"], item["errorCode"]), (0, profile.CODE_BAD_NAME))
        self.assertEqual(self.stored()[0]["displayname"], "Farmer")

    def test_a_replayed_rename_is_applied_once(self):
        body = fs.build_envelope(SALT, [("user/ChangeFarmName", [("farmname", "Once")])],
                                 gameuid=self.me["gameuid"], authcode=int(self.me["authcode"]),
                                 now=self.now + 1)
        self.assertEqual(self.post(body), self.post(body))
        log = self.server.store.db.execute(
            "SELECT COUNT(*) FROM command_log WHERE command = 'user/ChangeFarmName'").fetchone()
        self.assertEqual(log[0], 1)


class PhotoUploadTest(ProfileCase):
    def test_an_upload_fills_the_slot_and_serves_the_picture(self):
        item = self.upload(2, JPEG)
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.album()["image_list"], {"2": "1"})
        self.assertEqual(self.get(self.photo_path(2)), (200, "image/jpeg", JPEG))
        # A second upload into the slot gets a new version and replaces the picture.
        picture = png(90, 90)
        self.assertEqual(self.upload(2, picture)["data"], {"photo_seq": "2", "version": "2"})
        self.assertEqual(self.album()["image_list"], {"2": "2"})
        self.assertEqual(self.get(self.photo_path(2) + "?2"), (200, "image/png", picture))
        self.assertEqual(self.get(self.photo_path(1))[0], 404)

    def test_refuses_files_that_are_no_readable_picture(self):
        cases = ((b"MZ\x90\0 an executable", profile.CODE_BAD_PICTURE),
                 (JPEG[:40], profile.CODE_BAD_PICTURE),
                 (png(pictures.MAX_SIDE + 1, 2), profile.CODE_PICTURE_TOO_LARGE),
                 (JPEG + b"\0" * pictures.MAX_BYTES, profile.CODE_PICTURE_TOO_LARGE))
        for data, code in cases:
            with self.subTest(code=code, size=len(data)):
                item = self.upload(0, data)
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
        self.assertEqual(self.album()["image_list"], {})
        self.assertEqual(self.get(self.photo_path(0))[0], 404)

    def test_the_command_needs_the_form_upload_and_a_slot(self):
        item = self.run_cmd("user/UploadPhotoCN", [("photo_seq", 0)])
        self.assertEqual((item["status"], item["errorCode"]), (0, profile.CODE_NO_PICTURE))
        for seq in (-1, 4):
            self.assertEqual(self.upload(seq, JPEG)["errorCode"], fs.CODE_BAD_PARAMS)

    def test_a_replayed_upload_is_applied_once(self):
        self.upload(1, JPEG)
        status, reply = self.post(self.last_upload, path="/upload", headers={
            "Content-Type": "multipart/form-data; boundary=----profiletest"})
        self.assertEqual(json.loads(reply)["response"][0]["data"]["version"], "1")
        self.assertEqual(self.album()["image_list"], {"1": "1"})

    def test_another_player_sees_the_photo_under_the_owner_id(self):
        other = self.second_player()
        self.upload(3, JPEG, who=other)
        self.assertEqual(self.get(self.photo_path(3, int(other["gameuid"])))[2], JPEG)
        self.assertEqual(self.get(self.photo_path(3))[0], 404)
        for bad in ("/photos/../farm.db", "/photos/000/100/100001_4.jpg", "/photos/x_0.jpg"):
            self.assertEqual(self.get(bad)[0], 404, bad)


class AlbumTest(ProfileCase):
    def test_set_icon_and_delete(self):
        self.upload(0, JPEG)
        self.upload(1, JPEG)
        item = self.run_cmd("UserAlbumCmd", [("action", "setIcon"), ("photo_seq", 1)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.album()["icon_index"], "1")
        item = self.run_cmd("UserAlbumCmd", [("action", "delete"), ("photo_seq", 0)])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.album()["reserve1"], "0")
        self.assertEqual(self.album()["image_list"], {"0": "1", "1": "1"})
        self.assertEqual(self.get(self.photo_path(0))[0], 404)
        # A new upload of a deleted slot lifts the mark and raises the version.
        self.upload(0, JPEG)
        self.assertEqual(self.album()["reserve1"], "")
        self.assertEqual(self.album()["image_list"]["0"], "2")

    def test_refusals(self):
        self.upload(2, JPEG)
        self.run_cmd("UserAlbumCmd", [("action", "setIcon"), ("photo_seq", 2)])
        cases = ((("setIcon", 0), profile.CODE_NO_PHOTO), (("delete", 3), profile.CODE_NO_PHOTO),
                 (("delete", 2), profile.CODE_ICON_PHOTO), (("rotate", 2), fs.CODE_BAD_PARAMS),
                 (("setIcon", 7), fs.CODE_BAD_PARAMS))
        for (action, seq), code in cases:
            with self.subTest(action=action, seq=seq):
                item = self.run_cmd("UserAlbumCmd", [("action", action), ("photo_seq", seq)])
                self.assertEqual((item["status"], item["errorCode"]), (0, code))
        self.upload(0, JPEG)
        self.run_cmd("UserAlbumCmd", [("action", "delete"), ("photo_seq", 0)])
        item = self.run_cmd("UserAlbumCmd", [("action", "setIcon"), ("photo_seq", 0)])
        self.assertEqual(item["errorCode"], profile.CODE_NO_PHOTO)
        self.assertEqual(self.album()["icon_index"], "2")

    def test_the_album_is_open_for_a_new_farm(self):
        self.assertEqual(self.album()["is_open"], "1")


class UnfollowTest(ProfileCase):
    def test_ends_a_friendship_both_ways(self):
        other = self.second_player()
        item = self.run_cmd("relation/RemoveGameFriendNew",
                            [("type", "life"), ("fgameuid", int(other["gameuid"]))])
        self.assertEqual(item["status"], 1, item)
        self.assertEqual(self.server.store.friend_gameuids(self.gameuid), [])
        self.assertEqual(self.server.store.friend_gameuids(int(other["gameuid"])), [])

    def test_stops_following_a_farm(self):
        other = self.second_player(befriend=False)
        item = self.run_cmd("relation/AddGameFriendNew",
                            [("type", "game"), ("fgameuid", int(other["gameuid"]))])
        self.assertEqual(item["data"]["retCode"], 1, item)
        self.assertIn(self.me["gameuid"], self.stored(other["gameuid"])[1]["followers"])
        # The followed farm's header counts its follower (the profile reads
        # these keys of the friend counts).
        counts = self.run_cmd("GetFriendCount", [("fgameuid", int(other["gameuid"]))])["data"]
        self.assertEqual(counts["followercount"], "1")
        self.assertEqual(counts["gamefriendcount"], counts["friendCount"])
        item = self.run_cmd("relation/RemoveGameFriendNew",
                            [("type", "game"), ("fgameuid", int(other["gameuid"]))])
        self.assertEqual(item["data"], {"fgameuid": other["gameuid"], "removed": "follow"})
        self.assertEqual(self.stored(other["gameuid"])[1]["followers"], {})

    def test_refuses_farms_the_player_has_no_tie_to(self):
        stranger = self.second_player(befriend=False)
        with self.server.store.transaction() as store:
            neighbour = neighbours(store, self.now)[0]
        for gameuid in (int(stranger["gameuid"]), int(neighbour["gameuid"]), self.gameuid, 999999):
            with self.subTest(gameuid=gameuid):
                item = self.run_cmd("relation/RemoveGameFriendNew",
                                    [("type", "game"), ("fgameuid", gameuid)])
                self.assertEqual((item["status"], item["errorCode"]),
                                 (0, profile.CODE_NOT_FOLLOWED))


if __name__ == "__main__":
    unittest.main()

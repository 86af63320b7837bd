"""Support tickets against a real server: a complete, signed ticket is kept;
missing, overlong, unsigned or wrongly signed ones are refused and not kept."""

import hashlib
import http.client
import json
import os
import subprocess
import sys
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from farmsrv import support  # noqa: E402
from test_farmserver import ServerCase  # noqa: E402

KEY = support.ticket_key()


def ticket(**over):
    fields = {"method": "factory.newTicket", "title": "Payment", "type": "Payment",
              "description": "my cash did not arrive & 100% sure",
              "email": "me@example.org", "pay_uid": "100001", "mobile_name": "desk-top"}
    fields.update(over)
    if "auth" not in over:
        fields["auth"] = hashlib.md5((fields["email"] + KEY).encode()).hexdigest()
    fields = {k: v for k, v in fields.items() if v is not None}
    return "/support/apiofficial/mobile/?" + urllib.parse.urlencode(fields)


class SupportTicketTest(ServerCase):
    def setUp(self):
        super().setUp()
        self.server = self.start()

    def test_the_settings_hold_a_ticket_key(self):
        self.assertTrue(KEY)

    def test_a_signed_ticket_is_kept_as_written(self):
        status, body = self.post(b"", path=ticket(email="write to a.b+c@mail.example.com now"))
        self.assertEqual(status, 200, body)
        self.assertEqual(json.loads(body)["status"], 1)
        kept = support.tickets(self.server.store)
        self.assertEqual(len(kept), 1)
        self.assertEqual((kept[0]["title"], kept[0]["description"], kept[0]["gameuid"]),
                         ("Payment", "my cash did not arrive & 100% sure", "100001"))

    def test_refusals(self):
        cases = [
            ("missing description", ticket(description=None), 400),
            ("blank title", ticket(title="  "), 400),
            ("no dot in the domain", ticket(email="me@example"), 400),
            ("description too long", ticket(description="x" * 1001), 400),
            ("wrong auth", ticket(auth="0" * 32), 403),
            ("auth of another address", ticket(auth=hashlib.md5(
                ("you@example.org" + KEY).encode()).hexdigest()), 403),
            ("another method", ticket(method="factory.deleteTicket"), 404),
            ("a field twice", ticket() + "&title=again", 400),
        ]
        for name, path, status in cases:
            with self.subTest(name):
                self.assertEqual(self.post(b"", path=path)[0], status)
        self.assertEqual(support.tickets(self.server.store), [])

    def test_the_key_never_leaves_the_server(self):
        _, body = self.post(b"", path=ticket(auth="f" * 32))
        self.assertNotIn(KEY.encode(), body)


class FaqPageTest(ServerCase):
    """The help page's FAQ, generated per language from tools/faq/faq.txt."""

    def setUp(self):
        super().setUp()
        self.server = self.start()

    def fetch(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            conn.request("GET", path)
            resp = conn.getresponse()
            return resp.status, resp.getheader("Content-Type", ""), resp.read().decode("utf-8")
        finally:
            conn.close()

    def test_pages_by_language_code(self):
        cases = [("/web/faq/en", 200, "Frequently asked questions"),
                 ("/web/faq/zh_cn", 200, "常见问题"),
                 ("/web/faq/th", 200, "Frequently asked questions"),  # no page yet: English
                 ("/web/faq/../signing", 404, None),
                 ("/web/faq/en/more", 404, None)]
        for path, status, title in cases:
            with self.subTest(path):
                got, kind, body = self.fetch(path)
                self.assertEqual(got, status)
                if title:
                    self.assertIn("text/html", kind)
                    self.assertIn("<h1>%s</h1>" % title, body)

    def test_the_animal_house_faq_by_language(self):
        cases = [("/latest/public/animalFaq.php?lang=en", 200, "Animal house questions"),
                 ("/latest/public/animalFaq.php?lang=zh_cn", 200, "动物之家常见问题"),
                 ("/latest/public/animalFaq.php?lang=th", 200, "Animal house questions"),
                 ("/latest/public/animalFaq.php", 200, "Animal house questions"),
                 ("/latest/public/animalFaq.php?lang=../../signing.key", 200,
                  "Animal house questions"),
                 ("/latest/public/other.php?lang=en", 404, None)]
        for path, status, title in cases:
            with self.subTest(path):
                got, kind, body = self.fetch(path)
                self.assertEqual(got, status)
                if title:
                    self.assertIn("text/html", kind)
                    self.assertIn("<h1>%s</h1>" % title, body)
                    self.assertNotIn("signing", body)

    def test_the_pages_are_up_to_date(self):
        tool = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                            "tools", "faq", "make_faq.py")
        done = subprocess.run([sys.executable, tool, "--check"], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()

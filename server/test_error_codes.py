"""Every refusal code names one refusal on the whole server: the client and
the logs tell refusals apart by number alone."""

import pathlib
import re
import unittest

HERE = pathlib.Path(__file__).resolve().parent
DEFINITION = re.compile(r"^(CODE_\w+)\s*=\s*(\d+)", re.M)


def definitions():
    """(code, module, name) of every code constant defined in the server."""
    found = []
    for path in sorted((HERE / "farmsrv").rglob("*.py")):
        for name, value in DEFINITION.findall(path.read_text(encoding="utf-8")):
            found.append((int(value), path.relative_to(HERE).as_posix(), name))
    return found


class ErrorCodesTest(unittest.TestCase):
    def test_each_code_is_defined_once(self):
        owners = {}
        for code, module, name in definitions():
            owners.setdefault(code, []).append(f"{module}:{name}")
        shared = {code: where for code, where in owners.items() if len(where) > 1}
        self.assertEqual(shared, {}, "codes defined in more than one place")

    def test_the_scan_sees_the_modules(self):
        modules = {module for _, module, _ in definitions()}
        self.assertIn("farmsrv/protocol.py", modules)
        self.assertIn("farmsrv/commands/crops.py", modules)
        self.assertGreater(len(modules), 10)


if __name__ == "__main__":
    unittest.main()

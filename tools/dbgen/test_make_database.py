"""Checks of the configuration document generator."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_database  # noqa: E402


class Tables:
    """A table directory holding every group, each empty but for `tables`."""

    def __init__(self, **tables):
        self.dir = tempfile.TemporaryDirectory()
        for group, _ in make_database.GROUPS:
            text = tables.get(group, 'id\n')
            with open(os.path.join(self.dir.name, group + '.csv'), 'w') as f:
                f.write(text)

    def build(self):
        try:
            return make_database.build(self.dir.name)
        finally:
            self.dir.cleanup()


class GeneratorTest(unittest.TestCase):
    def refuses(self, **tables):
        with self.assertRaises(SystemExit) as raised:
            Tables(**tables).build()
        return str(raised.exception)

    def test_empty_cells_leave_the_column_out(self):
        xml = Tables(Item='id,name,grow_second\n100003,wheat,\n100004,"corn, sweet",60\n').build()
        self.assertIn('<Item id="100003" name="wheat"/>', xml)
        self.assertIn('<Item id="100004" name="corn, sweet" grow_second="60"/>', xml)

    def test_groups_come_in_load_order_each_declared_before_its_rows(self):
        xml = Tables(Level='id\n1\n', Animal='id\n10002\n').build()
        self.assertLess(xml.index('<Group name="Animal"/>'), xml.index('<Animal id="10002"/>'))
        self.assertLess(xml.index('<Animal id="10002"/>'), xml.index('<Group name="Building"/>'))
        self.assertLess(xml.index('<Group name="Level"/>'), xml.index('<Level id="1"/>'))

    def test_texts_are_escaped(self):
        xml = Tables(Mission='id,name\n800002,"<bread & ""jam"">"\n').build()
        self.assertIn('name="&lt;bread &amp; &quot;jam&quot;&gt;"', xml)

    def test_refusals(self):
        self.assertIn('already used', self.refuses(Item='id\n300\n', Building='id\n300\n'))
        self.assertIn('no column', self.refuses(Item='id,grow_secnd\n1,5\n'))
        self.assertIn('plain decimal', self.refuses(Item='id\n007\n'))
        self.assertIn('plain decimal', self.refuses(Item='id\nabc\n'))
        self.assertIn('start with "id"', self.refuses(Item='name,id\nx,1\n'))
        self.assertIn('more cells', self.refuses(Item='id,name\n1,a,b\n'))

    def test_the_shipped_document_is_current(self):
        result = subprocess.run([sys.executable, os.path.join(HERE, 'make_database.py'), '--check'],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


class ColumnListTest(unittest.TestCase):
    """The generator's column lists against the ones the game's row classes
    read, as cfgdump prints them (CFGDUMP names the program; the build's
    test sets it)."""

    def test_each_group_lists_the_columns_its_row_class_reads(self):
        cfgdump = os.environ.get('CFGDUMP')
        if not cfgdump:
            self.skipTest('CFGDUMP is not set (run through ctest)')
        document = os.path.join(make_database.ROOT, 'Resources', 'database.local.xml')
        out = subprocess.run([cfgdump, '--columns', document], capture_output=True, text=True,
                             check=True).stdout
        game = {line.split()[0]: set(line.split()[1:]) for line in out.splitlines() if line}
        self.assertEqual(sorted(game), sorted(g for g, _ in make_database.GROUPS))
        for group, columns in make_database.GROUPS:
            with self.subTest(group=group):
                self.assertEqual(set(make_database.BASE) | set(columns.split()), game[group])


if __name__ == '__main__':
    unittest.main()

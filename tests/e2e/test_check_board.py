"""End-to-end tests of feston-dat check on what a run takes from the board:
archive members that do not unpack whole, ANSI screens without their ASCII
variant, dates of a year gone by, a board judged as its owner when check
runs as root; and a rule file given where the commands want a database.
"""

import io
import os
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
from board import BoardTest, uid_without_account  # noqa: E402
from test_dat import CRLF_INI, dat  # noqa: E402

ARCHIVE_INI = [line if not line.startswith("ARCHIVE=") else "ARCHIVE=HOLIDAYS.ZIP"
               for line in CRLF_INI]


def damaged_zip(members, damaged):
    """A zip archive of {name: bytes}, stored, with one byte of member
    `damaged` changed after its CRC was taken."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as z:
        for name, data in members.items():
            z.writestr(name, data)
    data = bytearray(buffer.getvalue())
    at = data.index(members[damaged])
    data[at] ^= 0x20
    return bytes(data)


class CheckedBoardTest(BoardTest):
    """A board with FESTON.INI (`ini`), the screens of `screens` in screens/,
    an empty bbs/, and FESTON.DAT built from `rules`."""

    ini = CRLF_INI
    screens = {}
    rules = ""

    def setUp(self):
        super().setUp()
        self.board.ini(self.ini)
        self.board.mkdir("bbs")
        for name, data in self.screens.items():
            self.board.write("screens/" + name, data)
        self.board.write("holidays.rules", self.rules)
        built = dat("build", "holidays.rules", cwd=self.board.dir)
        self.assertEqual(0, built.returncode, built.stderr)


def findings(check):
    """The lines of check's output without its verdict."""
    return check.stdout.splitlines()[:-1]


class ScreenFilesTest(CheckedBoardTest):
    ini = ARCHIVE_INI
    screens = {"WELCOME.ANS": "\x1b[1mWelcome\r\n", "WELCOME.ASC": "Welcome\r\n"}
    rules = "default | Welcome | WELCOME.ANS\n12/25 | Christmas Day | XMAS.ANS\n"

    def test_a_damaged_member_is_an_error_and_ends_its_day(self):
        members = {"XMAS.ANS": b"\x1b[31mMerry Christmas\r\n", "XMAS.ASC": b"Ho ho ho\r\n"}
        cases = (("XMAS.ANS", 'screen file "XMAS.ANS" cannot be unpacked from HOLIDAYS.ZIP '
                              "(damaged member): its day ends with code 253", 253),
                 ("XMAS.ASC", 'the ASCII variant "XMAS.asc" of "XMAS.ANS" cannot be unpacked '
                              "from HOLIDAYS.ZIP (damaged member): callers on ASCII get an "
                              "empty screen on its days", 0))
        for damaged, error, status in cases:
            with self.subTest(damaged=damaged):
                self.board.write("screens/HOLIDAYS.ZIP", damaged_zip(members, damaged))
                check = dat("check", "FESTON.DAT", cwd=self.board.dir)
                self.assertEqual(1, check.returncode, check.stdout)
                self.assertIn("FESTON.DAT: error: record 2 (Christmas Day) " + error,
                              findings(check))
                self.assertEqual("check: 1 error, 0 warnings", check.stdout.splitlines()[-1])
                # What check says of the member is what the run meets.
                run = self.board.run()
                self.assertEqual(status, run.status, run)

    def test_an_ansi_screen_without_its_ascii_variant_is_a_warning(self):
        self.board.zip("screens/HOLIDAYS.ZIP", {"XMAS.ANS": "\x1b[31mMerry Christmas\r\n"})
        check = dat("check", "FESTON.DAT", cwd=self.board.dir)
        self.assertEqual(0, check.returncode, check.stdout)
        self.assertEqual(['FESTON.DAT: warning: record 2 (Christmas Day) screen file "XMAS.ANS" '
                          'has no ASCII variant "XMAS.asc" in screens/ or HOLIDAYS.ZIP: callers '
                          'on ASCII get an empty screen on its days'],
                         [line for line in findings(check) if "warning" in line])
        run = self.board.run()
        self.assertEqual(0, run.status, run)
        self.assertEqual(b"", self.board.read("bbs/WELCOME.asc"))


class HugeScreenTest(CheckedBoardTest):
    screens = {"WELCOME.ANS": "\x1b[1mWelcome\r\n", "WELCOME.ASC": "Welcome\r\n"}
    rules = "default | Welcome | WELCOME.ANS\n12/25 | Christmas Day | XMAS.ANS\n"

    def test_a_screen_past_what_a_run_takes_in_is_an_error_and_never_read(self):
        # Sparse files of 20 GB, as a screen of the day and as an old target:
        # check must judge them by their size (the timeout catches a read).
        for name in ("screens/XMAS.ANS", "bbs/WELCOME.ans"):
            with open(self.board.path(name), "wb") as f:
                f.write(b"\x1b")
            os.truncate(self.board.path(name), 20 * 10**9)
        self.board.write("screens/XMAS.ASC", "Merry Christmas\r\n")
        check = dat("check", "FESTON.DAT", cwd=self.board.dir)
        self.assertEqual(1, check.returncode, check.stdout)
        self.assertIn('FESTON.DAT: error: record 2 (Christmas Day) screen file "XMAS.ANS" is '
                      "20000000000 bytes in screens/, more than the 64 MiB of screens a run "
                      "takes in all: its day ends with code 7", findings(check))
        run = self.board.run()
        self.assertEqual(7, run.status, run)


class PastDatesTest(BoardTest):
    def test_a_date_of_a_year_gone_by_is_a_note(self):
        self.board.ini(CRLF_INI)
        self.board.mkdir("bbs")
        self.board.write("screens/WELCOME.ASC", "Welcome\r\n")
        # The screen of neither date is there; only the one still to come matters.
        cases = (("10/31/2017", 0, "holidays.rules:2: note: record 2 (Reformation Day) is dated "
                                   "only in 2017, a year gone by: no run installs its screen "
                                   "again"),
                 ("10/31/2027", 1, "holidays.rules:2: error: record 2 (Reformation Day) screen "
                                   'file "REFORM.ASC" is not in screens/: its day ends with '
                                   "code 253"))
        for when, status, line in cases:
            with self.subTest(when=when):
                self.board.write("holidays.rules", "default | Welcome | WELCOME.ASC\n"
                                                   "%s | Reformation Day | REFORM.ASC\n" % when)
                check = dat("check", "holidays.rules", cwd=self.board.dir)
                self.assertEqual(status, check.returncode, check.stdout)
                self.assertIn(line, findings(check))


@unittest.skipUnless(os.geteuid() == 0, "needs root, to check another user's board as root")
class OwnersBoardTest(CheckedBoardTest):
    screens = {"WELCOME.ASC": "Welcome\r\n"}
    rules = "default | Welcome | WELCOME.ASC\n"

    def setUp(self):
        super().setUp()
        self.uid = uid_without_account()
        self.board.write("bbs/WELCOME.asc", "Welcome\r\n")
        for root, dirs, files in os.walk(self.board.dir):
            for name in [root] + [os.path.join(root, f) for f in dirs + files]:
                os.chown(name, self.uid, self.uid)

    def test_root_judges_what_the_owner_can_write(self):
        note = ("FESTON.INI: note: run as root, check acts as the board's owner, uid %d (no "
                "account), as a run started by root does: what it finds is what that user can "
                "read and write" % self.uid)
        refused = ("FESTON.INI: error: TARGETPATH bbs/ takes no new files as uid %d (no "
                   "account): every run ends with code 75" % self.uid)
        cases = ((0o755, 0, []), (0o555, 1, [refused]))
        for mode, status, errors in cases:
            with self.subTest(mode=oct(mode)):
                os.chmod(self.board.path("bbs"), mode)
                check = dat("check", "FESTON.DAT", cwd=self.board.dir)
                self.assertEqual(status, check.returncode, check.stdout)
                self.assertIn(note, findings(check))
                self.assertEqual(errors, [line[:len(refused)] for line in findings(check)
                                          if "error" in line])
                # The run, started by root as well, meets what check said.
                run = self.board.run()
                self.assertEqual(75 if errors else 0, run.status, run)


class RuleFileForADatabaseTest(CheckedBoardTest):
    screens = {"WELCOME.ASC": "Welcome\r\n", "XMAS.ASC": "Merry Christmas\r\n"}
    rules = "default | Welcome | WELCOME.ASC\n12/25 | Christmas Day | XMAS.ASC\n"

    def test_year_and_day_date_the_database_it_builds(self):
        note = ("feston-dat: holidays.rules: note: a rule file, not a database: taken as the "
                "database it builds\n")
        for command in (["year", "2026"], ["year", "2026", "--calendar"], ["day", "12/25/2026"]):
            with self.subTest(command=command):
                from_database = dat(*command, "--dat", "FESTON.DAT", cwd=self.board.dir)
                from_rules = dat(*command, "--dat", "holidays.rules", cwd=self.board.dir)
                self.assertEqual(0, from_rules.returncode, from_rules.stderr)
                self.assertEqual(from_database.stdout, from_rules.stdout)
                self.assertEqual(note, from_rules.stderr)

    def test_a_rule_file_that_does_not_build_is_refused(self):
        self.board.write("broken.rules", "12/25 | Christmas Day | XMAS.ASC\n13/45 | Odd | O.ASC\n")
        done = dat("year", "2026", "--dat", "broken.rules", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertEqual("", done.stdout)
        self.assertIn("broken.rules:2: error: unknown rule", done.stderr)

    def test_dump_refuses_a_rule_file_with_the_command_that_builds_it(self):
        done = dat("dump", "holidays.rules", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertEqual("", done.stdout)
        self.assertEqual("feston-dat: holidays.rules: error: a rule file, not a database: dump "
                         "takes a database (FESTON.DAT), which `feston-dat build holidays.rules` "
                         "writes\n", done.stderr)


if __name__ == "__main__":
    unittest.main()

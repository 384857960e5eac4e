"""End-to-end tests of feston-dat: the README's quick start, check on a broken
database, the dry runs that touch nothing, and the sample board.
"""

import hashlib
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from board import (FESTON_BIN, FESTON_BUILD, FESTON_SOURCE, BoardTest, check_run, dated,  # noqa: E402
                   program_env, record, with_count)

FESTON_DAT = os.path.join(FESTON_BUILD, "feston-dat")
CRLF_INI = [
    "BBS=Test board", "TARGETFILE1=WELCOME", "TARGETFILE2=", "TARGETFILE3=",
    "SOURCEPATH=screens", "TARGETPATH=bbs", "SEQUENCE=0", "LAST=0", "ARCHIVE=",
    "ANSI=ans", "ASCII=asc", "", "",
]


def dat(*args, cwd=None, date="2026-12-25"):
    env = program_env(dict(os.environ, TZ="UTC"))
    command = dated(date, [FESTON_DAT] + list(args))
    return check_run(subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, env=env, timeout=60, text=True))


def snapshot(top):
    """Every file below `top` with a digest of its bytes."""
    files = {}
    for root, _dirs, names in os.walk(top):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, top)] = hashlib.sha256(f.read()).hexdigest()
    return files


class QuickStartTest(BoardTest):
    def test_readme_quick_start_builds_a_board_and_swaps_its_screens(self):
        with open(os.path.join(FESTON_SOURCE, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        match = re.search(r"<!-- quick start -->\s*```sh\n(.*?)```", readme, re.S)
        self.assertIsNotNone(match, "README.md has no quick start block")
        script = match.group(1)
        env = program_env(dict(os.environ, TZ="UTC",
                               PATH=os.path.dirname(FESTON_BIN) + os.pathsep +
                               os.environ["PATH"]))
        done = check_run(subprocess.run(
            dated("2026-12-25", ["sh", "-e", "-c", script]), cwd=self.board.dir,
            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120))
        self.assertEqual(0, done.returncode, done.stderr.decode() + done.stdout.decode())
        board = os.path.join(self.board.dir, "myboard")
        with open(os.path.join(board, "bbs", "WELCOME.asc"), "rb") as f:
            self.assertIn(b"Merry Christmas", f.read())
        self.assertIn(b"Christmas Day", done.stdout)


class CheckTest(BoardTest):
    def test_check_names_each_broken_record(self):
        self.board.ini(CRLF_INI)
        self.board.write("screens/XMAS.ASC", "Merry Christmas\r\n")
        records = [
            record("Welcome", "XMAS.ASC", 0),
            record("Bad weekday", "XMAS.ASC", 2, month=0, day_or_weekday=4, offset_or_week=1),
            record("Escape", "../X.ASC", 1, month=7, day_or_weekday=4),
            record("Text file", "NOTES.TXT", 1, month=8, day_or_weekday=1),
            record("Missing", "GONE.ASC", 1, month=9, day_or_weekday=1),
        ]
        records[0] = with_count(records[0], 6)  # one more than the file holds
        self.board.dat(records)
        done = dat("check", "FESTON.DAT", cwd=self.board.dir)
        self.assertEqual(1, done.returncode, done.stdout + done.stderr)
        lines = done.stdout.splitlines()

        def finding(record_number, text):
            prefix = "FESTON.DAT: error: record %d " % record_number
            self.assertTrue(any(line.startswith(prefix) and text in line for line in lines),
                            "no %r for record %d in:\n%s" % (text, record_number, done.stdout))

        finding(1, "the file holds 5")
        finding(2, "code 5")
        finding(3, "code 64")
        finding(4, "code 252")
        finding(5, "code 253")

    def test_check_reports_what_a_sysop_would_miss_and_ends_with_a_verdict(self):
        self.board.write("FESTON.INI", "BBS=Test board\nTARGETFILE1=WELCOME\nTARGETFILE2=\n"
                         "TARGETFILE3=\nSOURCEPATH=screens\nTARGETPATH = bbs\nSEQUENCE=0\n"
                         "LAST=0\nARCHIVE=H.ZIP\nANSI=ans\nASCII=asc\n;\n;\n")
        self.board.write("screens/WELCOME.ASC", "Welcome\r\n")
        self.board.zip("screens/H.ZIP", {"WELCOME.ASC": "Welcome\r\n", "EM.ANS": "Easter\r\n"})
        self.board.write("bbs/WELCOME.asc", "The board's own logon\r\n")
        self.board.write("holidays.rules", "default | Welcome | WELCOME.ASC\n"
                         "Easter | Easter Monday | EM.ANS | offset-or-week 1\n")
        done = dat("check", "holidays.rules", cwd=self.board.dir)
        self.assertEqual(1, done.returncode, done.stdout + done.stderr)
        lines = done.stdout.splitlines()
        self.assertIn("FESTON.INI: note: 13 lines with LF line ends", lines[0])
        self.assertIn("FESTON.INI:6: warning: `TARGETPATH = bbs` is not read as TARGETPATH= "
                      "(a blank stands before the =): write `TARGETPATH=bbs`", lines)
        self.assertIn("holidays.rules:2: warning: record 8 (Easter Monday) sets offset-or-week 1, "
                      "which a moveable feast never reads: its date comes from the feast table",
                      lines)
        self.assertTrue(any(line.startswith("holidays.rules:1: warning: record 1 (Welcome) "
                                            "screen file \"WELCOME.ASC\" is loose in screens/ "
                                            "and also in H.ZIP") for line in lines), done.stdout)
        # Unread, TARGETPATH= would be the root directory, which feston refuses.
        self.assertIn("FESTON.INI: error: no line sets TARGETPATH=, which would be the root "
                      "directory /: every swap ends with code 251 before it changes anything; "
                      "write `TARGETPATH=.` for the directory of FESTON.INI", lines)
        self.assertIn("holidays.rules:2: warning: record 8 (Easter Monday) screen file "
                      "\"EM.ANS\" has no ASCII variant \"EM.asc\" in screens/ or H.ZIP: callers "
                      "on ASCII get an empty screen on its days", lines)
        # Only root may write the root directory.
        self.assertEqual("check: %s, 4 warnings" % ("1 error" if os.geteuid() == 0 else "2 errors"),
                         lines[-1])
        # With TARGETPATH= read, the board's own logon screen is a target the
        # next run deletes.
        self.board.write("FESTON.INI", self.board.read("FESTON.INI").replace(
            b"TARGETPATH = bbs", b"TARGETPATH=bbs"))
        done = dat("check", "holidays.rules", cwd=self.board.dir)
        self.assertIn("FESTON.INI: warning: bbs/WELCOME.asc is none of the screens in screens/ "
                      "or H.ZIP: the next run that installs a screen there replaces or deletes it",
                      done.stdout)
        self.assertIn("default | WELCOME | WELCOME.ASC", done.stdout)
        self.assertEqual("check: 0 errors, 4 warnings", done.stdout.splitlines()[-1])

    def test_the_first_run_advice_keeps_the_boards_own_screens(self):
        self.board.ini(CRLF_INI)
        own = {"bbs/WELCOME.ans": "\x1b[1mThe board's own logon\r\n",
               "bbs/WELCOME.asc": "The board's own logon\r\n"}
        for name, text in own.items():
            self.board.write(name, text)
        self.board.write("screens/XMAS.ASC", "Merry Christmas\r\n")
        self.board.write("holidays.rules", "default | Welcome | LOGON.ANS\n"
                         "12/25 | Christmas | XMAS.ASC\n")
        self.assertEqual(0, dat("build", "holidays.rules", cwd=self.board.dir).returncode)
        done = dat("check", "FESTON.DAT", cwd=self.board.dir)
        self.assertIn("bbs/WELCOME.ans is none of the screens", done.stdout)
        self.assertIn("bbs/WELCOME.asc is none of the screens", done.stdout)
        # As the README says: copy them into SOURCEPATH, name one the default.
        self.board.write("screens/LOGON.ANS", self.board.read("bbs/WELCOME.ans"))
        self.board.write("screens/LOGON.ASC", self.board.read("bbs/WELCOME.asc"))
        done = dat("check", "FESTON.DAT", cwd=self.board.dir)
        self.assertEqual("check: 0 errors, 0 warnings", done.stdout.splitlines()[-1], done.stdout)
        self.assertEqual(0, self.board.run(date="2026-12-25").status)
        self.assertEqual(b"Merry Christmas\r\n", self.board.read("bbs/WELCOME.asc"))
        self.assertEqual(0, self.board.run(date="2026-12-26").status)
        for name, text in own.items():
            self.assertEqual(text.encode("cp437"), self.board.read(name))

    def test_check_of_a_short_ini_says_what_a_run_does(self):
        self.board.ini(CRLF_INI[:11])
        self.board.write("screens/XMAS.ASC", "Merry Christmas\r\n")
        self.board.dat([with_count(record("Welcome", "XMAS.ASC", 0), 1)])
        done = dat("check", "FESTON.DAT", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn("FESTON.INI: error: 11 lines with CR LF line ends (as DOS editors write "
                      "them): feston reads 13, so every run ends with code 62", done.stdout)
        self.assertEqual("check: 1 error, 0 warnings", done.stdout.splitlines()[-1])

    def test_check_of_a_rule_file_gives_line_numbers(self):
        self.board.ini(CRLF_INI)
        self.board.write("screens/XMAS.ASC", "Merry Christmas\r\n")
        self.board.write("holidays.rules",
                         "default | Welcome | XMAS.ASC\n\n12/25 | Christmas | XMAS.TXT\n")
        done = dat("check", "holidays.rules", cwd=self.board.dir)
        self.assertEqual(1, done.returncode, done.stdout + done.stderr)
        self.assertIn("holidays.rules:3: error: record 2 (Christmas) screen file", done.stdout)

    def test_build_reports_bad_lines_and_writes_nothing(self):
        self.board.write("holidays.rules", "12/25 | Christmas | XMAS.ANS\n13/45 | Odd | O.ANS\n")
        done = dat("build", "holidays.rules", "-o", "FESTON.DAT", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn("holidays.rules:2: error: unknown rule", done.stderr)
        self.assertFalse(self.board.exists("FESTON.DAT"))

    def test_quiet_build_leaves_out_the_notes_only(self):
        # A set without a default line: the note says so, unless --quiet;
        # an error is shown either way.
        cases = (("12/25 | Christmas | XMAS.ANS\n", (), 0, "note: no default line"),
                 ("12/25 | Christmas | XMAS.ANS\n", ("--quiet",), 0, ""),
                 ("12/25 | Christmas | XMAS.ANS\n13/45 | Odd | O.ANS\n", ("--quiet",), 1,
                  "holidays.rules:2: error: unknown rule"))
        for rules, quiet, status, err in cases:
            with self.subTest(rules=rules, quiet=quiet):
                self.board.write("holidays.rules", rules)
                done = dat("build", *quiet, "holidays.rules", cwd=self.board.dir)
                self.assertEqual(status, done.returncode, done.stderr)
                self.assertIn(err, done.stderr)
                if quiet:
                    self.assertNotIn("note:", done.stderr)
                self.assertEqual(status == 0, self.board.exists("FESTON.DAT"))
                if status == 0:
                    os.remove(self.board.path("FESTON.DAT"))


class UsageTest(BoardTest):
    def test_help_and_bad_arguments(self):
        done = dat("--help")
        self.assertEqual(0, done.returncode)
        self.assertIn("usage: feston-dat", done.stdout)
        for args in (["frobnicate"], ["build"], ["day", "13/45/2026"], ["year", "soon"],
                     ["dump", "a", "b"], ["build", "x.rules", "--ini", "y"]):
            done = dat(*args, cwd=self.board.dir)
            self.assertEqual(2, done.returncode, args)
            self.assertIn("feston-dat:", done.stderr, args)
        done = dat()
        self.assertEqual(2, done.returncode)
        for flag in ("--version", "-V"):
            done = dat(flag)
            self.assertEqual((0, "feston-dat 3.2\n"), (done.returncode, done.stdout), flag)


class DryRunTest(BoardTest):
    def test_day_and_year_touch_no_file(self):
        self.board.ini(CRLF_INI[:6] + ["SEQUENCE=2"] + CRLF_INI[7:])
        self.board.write("screens/XMAS.ASC", "Merry Christmas\r\n")
        self.board.write("screens/POOL.ASC", "Hello\r\n")
        self.board.write("bbs/WELCOME.asc", "old screen\r\n")
        self.board.write("bbs/WELCOME.ans", "")  # a real run's probe deletes this
        self.board.dat([with_count(record("Welcome", "POOL.ASC", 0), 3),
                        record("Christmas", "XMAS.ASC", 1, month=12, day_or_weekday=25),
                        record("Pool", "POOL.ASC", 4)])
        before = snapshot(self.board.dir)
        christmas = dat("day", "12/25/2026", cwd=self.board.dir)
        self.assertEqual(0, christmas.returncode, christmas.stdout + christmas.stderr)
        self.assertIn("Christmas", christmas.stdout)
        self.assertIn("bbs/WELCOME.asc  written, 17 bytes", christmas.stdout)
        self.assertEqual(christmas.stdout, dat("day", "2026-12-25", cwd=self.board.dir).stdout)
        self.assertIn("12/25", dat("year", "2026-06-01", cwd=self.board.dir).stdout)
        other = dat("day", "06/02/2026", cwd=self.board.dir)
        self.assertEqual(0, other.returncode, other.stdout + other.stderr)
        self.assertIn("LAST= 1", other.stdout)
        year = dat("year", "2026", cwd=self.board.dir)
        self.assertEqual(0, year.returncode, year.stderr)
        self.assertIn("12/25", year.stdout)
        self.assertEqual(before, snapshot(self.board.dir))

    def test_day_reports_the_failure_a_run_would_meet(self):
        self.board.ini(CRLF_INI)
        self.board.dat([with_count(record("Welcome", "GONE.ASC", 0), 1)])
        self.board.mkdir("bbs")
        # Without the source directory a run ends with 76, as its probe does.
        done = dat("day", "06/02/2026", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn("failure code 76:", done.stdout)
        self.board.mkdir("screens")
        done = dat("day", "06/02/2026", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn("failure code 253: GONE.ASC", done.stdout)


def dat_bytes(*args, cwd=None):
    """feston-dat with its output as bytes."""
    return check_run(subprocess.run(dated("2026-12-25", [FESTON_DAT] + list(args)), cwd=cwd,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
                                    env=program_env(dict(os.environ, TZ="UTC"))))


class Utf8RuleFileTest(BoardTest):
    def test_utf8_names_become_code_page_437_and_dump_gives_them_back(self):
        rules = ("default | Bienvenue \u2554\u2550\u2557 | WELCOME.ANS\n"
                 "07/14 | F\u00eate nationale | F\u00c9TE.ANS\n"
                 "12/25 | \"No\u00ebl \\x01\" | XMAS.ANS\n")
        self.board.write("fr.rules", rules.encode("utf-8"))
        built = dat_bytes("build", "fr.rules", "-o", "FESTON.DAT", cwd=self.board.dir)
        self.assertEqual(0, built.returncode, built.stderr)
        self.assertIn(b"FESTON.DAT: 3 records", built.stdout)
        data = self.board.read("FESTON.DAT")
        # The names and screen files as code page 437 bytes, which an
        # independent codec agrees with.
        self.assertEqual("Bienvenue \u2554\u2550\u2557".encode("cp437"), data[0:13])
        self.assertEqual("F\u00eate nationale".encode("cp437"), data[56:56 + 14])
        self.assertEqual("F\u00c9TE.ANS".encode("cp437"), data[56 + 30:56 + 38])
        self.assertEqual("No\u00ebl ".encode("cp437") + b"\x01", data[112:112 + 6])
        dumped = dat_bytes("dump", "FESTON.DAT", cwd=self.board.dir)
        self.assertEqual(0, dumped.returncode, dumped.stderr)
        text = dumped.stdout.decode("utf-8")
        self.assertIn("| Bienvenue \u2554\u2550\u2557 | WELCOME.ANS", text)
        self.assertIn("| F\u00eate nationale | F\u00c9TE.ANS", text)
        self.assertIn('| "No\u00ebl \\x01" | XMAS.ANS', text)
        self.board.write("again.rules", dumped.stdout)
        again = dat_bytes("build", "again.rules", "-o", "AGAIN.DAT", cwd=self.board.dir)
        self.assertEqual(0, again.returncode, again.stderr)
        self.assertEqual(data, self.board.read("AGAIN.DAT"))

    def test_a_character_code_page_437_lacks_is_an_error_of_its_line(self):
        self.board.write("x.rules", "12/25 | Christmas | XMAS.ANS\n"
                         "12/31 | Silvester \u20ac | NY.ANS\n".encode("utf-8"))
        done = dat_bytes("build", "x.rules", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn("x.rules:2: error: name: the character U+20AC \u20ac is not in code page 437"
                      .encode("utf-8"), done.stderr)
        self.assertFalse(self.board.exists("FESTON.DAT"))

    def test_a_code_page_437_byte_keeps_its_meaning_in_quotes_only(self):
        self.board.write("old.rules", b'12/25 | "F\x88te" | XMAS.ANS\n')
        done = dat_bytes("build", "old.rules", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertEqual(b"F\x88te", self.board.read("FESTON.DAT")[56:60])
        self.board.write("old.rules", b'12/25 | F\x88te | XMAS.ANS\n')
        done = dat_bytes("build", "old.rules", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn(b"old.rules:1: error: name: the byte \\x88 is not UTF-8", done.stderr)


class DamagedDatabaseTest(BoardTest):
    """Every command on a database that is not sound: a clear word on what
    is wrong, status 1, and never a crash."""

    def test_every_command_reports_a_damaged_file(self):
        import random
        sound = with_count(record("Welcome", "XMAS.ASC", 0), 2) + record(
            "Christmas", "XMAS.ASC", 1, month=12, day_or_weekday=25)
        noise = random.Random(17)
        cases = {
            "empty": b"",
            "shorter than one record": sound[:20],
            "a partial record": sound + b"xy",
            "a count above the records": with_count(record("Welcome", "XMAS.ASC", 0), 9),
            "a count of zero": with_count(record("Welcome", "XMAS.ASC", 0), 0),
            "random bytes": bytes(noise.randrange(256) for _ in range(300)),
            "random whole records": bytes(noise.randrange(256) for _ in range(56 * 4)),
        }
        self.board.ini(CRLF_INI)
        self.board.write("screens/XMAS.ASC", "Merry Christmas\r\n")
        for why, data in cases.items():
            self.board.write("FESTON.DAT", data)
            for command in (["dump", "FESTON.DAT"], ["dump", "FESTON.DAT", "-o", "out.rules"],
                            ["check", "FESTON.DAT"], ["year", "2026"], ["day", "12/25/2026"]):
                with self.subTest(why=why, command=command):
                    done = check_run(subprocess.run(
                        dated("2026-12-25", [FESTON_DAT] + command), cwd=self.board.dir,
                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
                        env=program_env(dict(os.environ, TZ="UTC"))))
                    said = (done.stdout + done.stderr).decode("utf-8", errors="replace")
                    self.assertEqual(1, done.returncode, said)
                    self.assertRegex(said, r"(error|warning): ", said)
                    self.assertNotIn("internal error", said)
            # What dump writes of a damaged file is a sound database again.
            if os.path.exists(self.board.path("out.rules")):
                built = dat("build", "out.rules", "-o", "AGAIN.DAT", cwd=self.board.dir)
                self.assertEqual(0, built.returncode, why + built.stderr)
                self.assertEqual(0, dat("dump", "AGAIN.DAT", cwd=self.board.dir).returncode, why)
                os.remove(self.board.path("out.rules"))

    def test_build_of_random_bytes_reports_lines_and_writes_nothing(self):
        import random
        noise = random.Random(5)
        self.board.write("junk.rules", bytes(noise.randrange(256) for _ in range(2000)))
        done = check_run(subprocess.run(dated("2026-12-25", [FESTON_DAT, "build", "junk.rules"]),
                                        cwd=self.board.dir,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        timeout=60, env=program_env()))
        self.assertEqual(1, done.returncode)
        self.assertIn(b"junk.rules:1: error:", done.stderr)
        self.assertFalse(self.board.exists("FESTON.DAT"))


class SampleBoardTest(BoardTest):
    def test_sample_board_builds_and_checks(self):
        built = os.path.join(FESTON_BUILD, "examples", "board")
        for name in ("FESTON.DAT", "HOLIDAYS.ZIP", "FESTON.INI"):
            self.assertTrue(os.path.getsize(os.path.join(built, name)) > 0, name)
        done = dat("dump", os.path.join(built, "FESTON.DAT"), "-o", self.board.path("again.rules"))
        self.assertEqual(0, done.returncode, done.stderr)
        done = dat("build", "again.rules", "-o", "AGAIN.DAT", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        with open(os.path.join(built, "FESTON.DAT"), "rb") as f:
            self.assertEqual(f.read(), self.board.read("AGAIN.DAT"))


if __name__ == "__main__":
    unittest.main()

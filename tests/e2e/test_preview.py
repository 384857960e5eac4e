"""End-to-end tests of feston-dat show and day --show: a screen file as a
caller's terminal shows it, through a pipe and on a pseudo-terminal, and what
hostile screen files do to it.
"""

import os
import pty
import re
import select
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from board import (FESTON_BUILD, FESTON_SOURCE, BoardTest, check_run, dated,  # noqa: E402
                   program_env)

FESTON_DAT = os.path.join(FESTON_BUILD, "feston-dat")
SAMPLE = os.path.join(FESTON_SOURCE, "examples", "board")


def dat(*args, cwd=None, date="2026-12-25", env=None):
    full_env = program_env(dict(os.environ, TZ="UTC", **(env or {})))
    command = dated(date, [FESTON_DAT] + list(args))
    return check_run(subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, env=full_env, timeout=60))


def on_terminal(*args, cwd=None, env=None, date="2026-12-25"):
    """Runs feston-dat on `date` with its output on a pseudo-terminal;
    returns the status and the bytes the terminal got."""
    master, slave = pty.openpty()
    env = program_env(dict(dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8", TERM="xterm"),
                           **(env or {})))
    process = subprocess.Popen(dated(date, [FESTON_DAT] + list(args)), cwd=cwd, stdout=slave,
                               stderr=subprocess.PIPE, env=env)
    os.close(slave)
    out = b""
    while True:
        ready, _, _ = select.select([master], [], [], 30)
        if not ready:
            process.kill()
            raise AssertionError("no output for 30 s")
        try:
            chunk = os.read(master, 65536)
        except OSError:  # EIO: the program closed the terminal
            break
        if not chunk:
            break
        out += chunk
    os.close(master)
    err = process.stderr.read()
    process.stderr.close()
    status = process.wait(timeout=30)
    check_run(subprocess.CompletedProcess(process.args, status, out, err))
    return status, out


class ShowTest(BoardTest):
    def test_through_a_pipe_the_screen_is_plain_utf8(self):
        done = dat("show", os.path.join(SAMPLE, "screens", "XMAS.ANS"))
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertNotIn(b"\x1b", done.stdout)
        lines = done.stdout.decode("utf-8").split("\n")
        self.assertEqual("", lines[0])
        self.assertEqual("\u2554" + "\u2550" * 62 + "\u2557", lines[1])
        self.assertEqual("\u2551  Merry Christmas from the Feston Demo Board" + " " * 18 + "\u2551",
                         lines[2])
        self.assertIn("            *", lines)
        self.assertTrue(all(line == line.rstrip() for line in lines))
        self.assertTrue(done.stdout.endswith(b"\n"))

    def test_on_a_terminal_only_sgr_colours_are_sent(self):
        status, out = on_terminal("show", os.path.join(SAMPLE, "screens", "WELCOME.ANS"))
        self.assertEqual(0, status)
        text = out.decode("utf-8")
        self.assertIn("\x1b[97;44m\u2554\u2550", text)
        self.assertIn("\u2502  W E L C O M E   \u2502", text)
        sequences = re.findall(r"\x1b[^a-zA-Z]*[a-zA-Z]", text)
        self.assertTrue(sequences)
        for sequence in sequences:
            self.assertRegex(sequence, r"^\x1b\[[0-9;]*m$")

    def test_a_cp437_terminal_gets_the_bytes_themselves(self):
        locales = self.board.mkdir("locales")
        made = subprocess.run(["localedef", "-i", "en_US", "-f", "IBM437",
                               os.path.join(locales, "en_US.IBM437")],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if made.returncode not in (0, 1) or not os.path.isdir(os.path.join(locales,
                                                                           "en_US.IBM437")):
            self.skipTest("cannot make a CP437 locale: %s" % made.stderr.decode())
        self.board.write("BOX.ANS", b"\x1b[1;33m\xc9\xcd\xbb \x03\r\n")
        # glibc keeps a few bytes of a locale it loaded from LOCPATH for good,
        # which LeakSanitizer reports as a leak of the C library's own.
        options = os.environ.get("ASAN_OPTIONS", "")
        status, out = on_terminal("show", "BOX.ANS", cwd=self.board.dir,
                                  env={"LOCPATH": locales, "LC_ALL": "en_US.IBM437",
                                       "ASAN_OPTIONS": options + ":detect_leaks=0"})
        self.assertEqual(0, status)
        self.assertIn(b"\x1b[93;40m\xc9\xcd\xbb ?\x1b[0m", out)

    def test_sauce_and_the_ctrl_z_before_it_are_not_shown(self):
        sauce = (b"SAUCE00" + b"Title".ljust(35) + b"Author".ljust(20) + b"Group".ljust(20) +
                 b"20261225" + b"\0" * 4 + b"\x01\x01" + b"\0" * 9 + b"\x01" + b"\0" * 22)
        self.board.write("ICE.ANS", b"\x1b[5;41mhot\x1b[0m\r\n\x1a" + sauce)
        done = dat("show", "ICE.ANS", cwd=self.board.dir)
        self.assertEqual(b"hot\n", done.stdout)
        status, out = on_terminal("show", "ICE.ANS", cwd=self.board.dir)
        self.assertIn(b"\x1b[37;101mhot", out)  # blink is the bright background

    def test_bad_input_ends_well_and_stays_small(self):
        cases = {
            "CUT.ANS": b"text\x1b[1;3",
            "HUGE.ANS": b"\x1b[99999999999999999999999Cx\x1b[999999999999Bx",
            "EDGES.ANS": b"\x1b[9999A\x1b[9999D<\x1b[9999;9999H>",
            "LONG.ANS": b"\n" * 4000 + b"x",
            "MOVES.ANS": b"\x1b[9999B\n" * 600,
            "NOISE.ANS": bytes(range(256)) * 16,
        }
        for name, data in cases.items():
            self.board.write(name, data)
            done = dat("show", name, cwd=self.board.dir)
            self.assertIn(done.returncode, (0, 1), name)
            rows = done.stdout.count(b"\n")
            self.assertLessEqual(rows, 2000, name)
            if done.returncode:
                self.assertIn(b"feston-dat:", done.stderr)
        edges = dat("show", "EDGES.ANS", cwd=self.board.dir).stdout.split(b"\n")
        self.assertEqual(b"<", edges[0])
        self.assertEqual(b" " * 79 + b">", edges[24])
        moves = dat("show", "MOVES.ANS", cwd=self.board.dir).stdout
        self.assertLessEqual(moves.count(b"\n"), 600 + 25)
        long = dat("show", "LONG.ANS", cwd=self.board.dir)
        self.assertIn(b"the rest is not shown", long.stderr)

    def test_errors(self):
        missing = dat("show", "GONE.ANS", cwd=self.board.dir)
        self.assertEqual(1, missing.returncode)
        self.assertIn(b"GONE.ANS", missing.stderr)
        self.assertEqual(2, dat("show", cwd=self.board.dir).returncode)
        self.assertEqual(2, dat("show", "A.ANS", "B.ANS", cwd=self.board.dir).returncode)
        self.assertEqual(2, dat("show", "A.ANS", "--html", cwd=self.board.dir).returncode)
        self.board.mkdir("screens")
        directory = dat("show", "screens", cwd=self.board.dir)
        self.assertEqual(1, directory.returncode)
        self.assertIn(b"screens: Is a directory", directory.stderr)

    def test_html_page_is_written(self):
        done = dat("show", os.path.join(SAMPLE, "screens", "XMAS.ANS"), "--html",
                   self.board.path("xmas.html"))
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertEqual(b"", done.stdout)
        page = self.board.read("xmas.html").decode("utf-8")
        self.assertIn("<!DOCTYPE html>", page)
        self.assertIn("Merry Christmas from the Feston Demo Board", page)
        self.assertIn("\u2554\u2550", page)


class BoardCodesTest(BoardTest):
    """Screens written with a board's own codes, and what show says of the
    line ends and NUL bytes of art made elsewhere."""

    def board_with_target(self, target, ascii_extension):
        """FESTON.INI for one target in bbs/, the screens in screens/."""
        self.board.ini([
            "BBS=Test board", "TARGETFILE1=" + target, "TARGETFILE2=", "TARGETFILE3=",
            "SOURCEPATH=screens", "TARGETPATH=bbs", "SEQUENCE=0", "LAST=0", "ARCHIVE=",
            "ANSI=ans", "ASCII=" + ascii_extension, "", ""])
        self.board.mkdir("bbs")

    def test_a_synchronet_file_shows_its_codes_carried_out(self):
        self.board.write("LOGON.MSG", b"\x01h\x01yHello \x01n@USER@\x01c!\r\n")
        done = dat("show", "LOGON.MSG", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertEqual("Hello \u00abname\u00bb!\n".encode("utf-8"), done.stdout)
        self.assertEqual(b"feston-dat: LOGON.MSG: shown with Synchronet's Ctrl-A and @-codes, "
                         b"found from the codes it holds (--codes ansi shows them as text)\n",
                         done.stderr)
        status, out = on_terminal("show", "LOGON.MSG", cwd=self.board.dir)
        self.assertEqual(0, status)
        self.assertIn(b"\x1b[93;40mHello ", out)  # H Y: yellow
        raw = dat("show", "LOGON.MSG", "--codes", "ansi", cwd=self.board.dir)
        self.assertEqual("\u263ah\u263ayHello \u263an@USER@\u263ac!\n".encode("utf-8"),
                         raw.stdout)
        self.assertEqual(b"", raw.stderr)

    def test_pipe_and_pcboard_codes_as_asked(self):
        self.board.write("MENU.ANS", b"|15|17Hi |UH|07|16 @X4EPCB\r\n")
        pipe = on_terminal("show", "MENU.ANS", "--codes", "pipe", cwd=self.board.dir)[1]
        self.assertIn("\x1b[97;44mHi \u00abname\u00bb\x1b[37;40m @X4EPCB".encode("utf-8"), pipe)
        pcboard = on_terminal("show", "MENU.ANS", "--codes", "pcboard", cwd=self.board.dir)[1]
        self.assertIn(b"|15|17Hi |UH|07|16 \x1b[93;41mPCB", pcboard)
        self.board.write("PAGE.ANS", b"|12Hi |UH\r\n")
        done = dat("show", "PAGE.ANS", "--html", "page.html", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertIn(b"shown with pipe codes", done.stderr)
        page = self.board.read("page.html").decode("utf-8")
        self.assertIn('<span class="f12 b0">Hi \u00abname\u00bb</span>', page)
        wrong = dat("show", "MENU.ANS", "--codes", "mystic", cwd=self.board.dir)
        self.assertEqual(2, wrong.returncode)
        self.assertIn(b"--codes takes ansi, synchronet, pipe or pcboard", wrong.stderr)

    def test_nul_is_a_blank_cell_and_lf_alone_is_named_once(self):
        self.board.write("DUMP.BIN", b"ab" + b"\0" * 78 + b"cd" + b"\0" * 78)
        done = dat("show", "DUMP.BIN", cwd=self.board.dir)
        self.assertEqual(b"ab\ncd\n", done.stdout)
        self.assertEqual(b"", done.stderr)
        self.board.write("UNIX.ASC", b"one\ntwo\nthree\n")
        done = dat("show", "UNIX.ASC", cwd=self.board.dir)
        self.assertEqual(0, done.returncode)
        self.assertEqual(b"one\n   two\n      three\n", done.stdout)  # as callers see it
        self.assertEqual(1, done.stderr.count(b"\n"), done.stderr)
        self.assertIn(b"UNIX.ASC: its lines end in a line feed alone", done.stderr)
        self.assertIn(b"unix2dos", done.stderr)

    def test_check_warns_of_codes_callers_would_see_as_text(self):
        self.board_with_target("WELCOME", "asc")
        self.board.write("screens/WELCOME.ANS", b"\x1b[1;33mWelcome\r\n")
        self.board.write("screens/WELCOME.ASC", b"\x1b[1;33mWelcome\r\n")
        self.board.write("screens/XMAS.ANS", b"|12Merry |UH\r\n")
        self.board.write("holidays.rules", "default | Welcome | WELCOME.ANS\n"
                         "12/25 | Christmas | XMAS.ANS\n")
        done = dat("check", "holidays.rules", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stdout)
        self.assertIn(b'screen file "WELCOME.ASC" is what callers without ANSI get, but holds '
                      b"ANSI escape sequences", done.stdout)
        self.assertNotIn(b"pipe codes", done.stdout)
        done = dat("check", "holidays.rules", "--codes", "synchronet", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stdout)
        self.assertIn(b'screen file "XMAS.ANS" holds pipe codes (|12), which Synchronet reads '
                      b"only where its Extra Attribute Codes setting allows them", done.stdout)
        self.assertIn(b"\ncheck: 0 errors, ", done.stdout)
        self.assertEqual(0, dat("check", "holidays.rules", "--codes", "pipe",
                                cwd=self.board.dir).returncode)
        # The software that init found, in FESTON.INI's remark, stands for --codes.
        ini = self.board.read("FESTON.INI")
        lines = ini.split(b"\r\n")
        lines[11] = b";SOFTWARE=synchronet"
        self.board.write("FESTON.INI", b"\r\n".join(lines))
        done = dat("check", "holidays.rules", cwd=self.board.dir)
        self.assertIn(b"note: names the board's software Synchronet (;SOFTWARE=synchronet): its "
                      b"screens are checked for the codes it reads, as with --codes synchronet",
                      done.stdout)
        self.assertIn(b'screen file "XMAS.ANS" holds pipe codes (|12)', done.stdout)
        done = dat("check", "holidays.rules", "--codes", "pipe", cwd=self.board.dir)
        self.assertNotIn(b"pipe codes (|12)", done.stdout)

    def test_day_shows_the_installed_screens_with_their_codes(self):
        self.board_with_target("LOGON", "msg")
        self.board.write("screens/XMAS.ANS", b"\x1b[31mMerry\r\n")
        self.board.write("screens/XMAS.MSG", b"\x01rMerry @FIRST@\r\n")
        self.board.write("screens/LOGON.ANS", b"Hello\r\n")
        self.board.write("holidays.rules", "default | Logon | LOGON.ANS\n"
                         "12/25 | Christmas | XMAS.ANS\n")
        self.assertEqual(0, dat("build", "holidays.rules", cwd=self.board.dir).returncode)
        done = dat("day", "12/25/2026", "--show", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertIn("---- bbs/LOGON.msg ----\nMerry \u00abfirst name\u00bb\n".encode("utf-8"),
                      done.stdout)
        self.assertIn(b"bbs/LOGON.msg: shown with Synchronet's", done.stderr)
        done = dat("day", "12/25/2026", "--show", "--codes", "ansi", cwd=self.board.dir)
        self.assertIn("\u263arMerry @FIRST@".encode("utf-8"), done.stdout)


class DayShowTest(BoardTest):
    def setUp(self):
        super().setUp()
        shutil.copytree(os.path.join(SAMPLE, "screens"), self.board.path("screens"))
        for name in ("FESTON.DAT", "FESTON.INI"):
            shutil.copy(os.path.join(FESTON_BUILD, "examples", "board", name), self.board.path(name))
        shutil.copy(os.path.join(FESTON_BUILD, "examples", "board", "HOLIDAYS.ZIP"),
                    self.board.path("screens"))
        self.board.mkdir("bbs")

    def test_day_shows_the_screens_it_installs(self):
        done = dat("day", "12/25/2026", "--show", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        text = done.stdout.decode("utf-8")
        report, _, shown = text.partition("---- bbs/WELCOME.ans ----\n")
        self.assertIn("Christmas Day", report)
        self.assertIn("\u2551  Merry Christmas from the Feston Demo Board", shown)
        self.assertNotIn("WELCOME.asc ----", shown)  # the empty ASCII file shows nothing
        self.assertEqual([], os.listdir(self.board.path("bbs")))

    def test_day_shows_a_screen_from_the_archive_as_html(self):
        done = dat("day", "07/04/2026", "--html", "day.html", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        page = self.board.read("day.html").decode("utf-8")
        self.assertIn("Happy Fourth of July", page)
        self.assertNotIn(b"----", done.stdout)


if __name__ == "__main__":
    unittest.main()

"""End to end: a board whose database is built from a rule file with every
rule type of the other calendars (Easter with days added, a weekday near a
date, Hebrew, Islamic and Julian dates, a date of one year, a substitute day)
installs each holiday's screen on its day, the default on the days around
it, and lists the holidays with their dates."""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board import (FESTON_BUILD, FESTON_SOURCE, BoardTest, check_run, dated,  # noqa: E402
                   program_env)

FESTON_DAT = os.path.join(FESTON_BUILD, "feston-dat")

INI = [
    "BBS=Test Board", "TARGETFILE1=WELCOME", "TARGETFILE2=", "TARGETFILE3=",
    "SOURCEPATH=screens", "TARGETPATH=bbs", "SEQUENCE=0", "LAST=0", "ARCHIVE=",
    "ANSI=ANS", "ASCII=ASC", "; remarks fill the", "; thirteen lines",
]

# WHEN, name, screen, and the day of 2026 (or 2027) it falls on.
HOLIDAYS = [
    ("Easter +1", "Easter Monday", "EASTMON.ASC", "2026-04-06"),
    ("Orthodox Easter -2", "Orthodox Good Friday", "OGF.ASC", "2026-04-10"),
    ("Tuesday on or after 11/2", "Election Day", "VOTE.ASC", "2026-11-03"),
    ("Hebrew 14 Adar II", "Purim", "PURIM.ASC", "2026-03-03"),
    ("Islamic 1 Shawwal", "Eid al-Fitr", "EID.ASC", "2026-03-20"),
    ("Julian 12/25", "Orthodox Christmas", "OXMAS.ASC", "2026-01-07"),
    ("5/15/2026 +1", "Once Only", "ONCE.ASC", "2026-05-16"),
    ("7/4 substitute Saturday to Friday, Sunday to Monday", "Independence observed",
     "JULY4.ASC", "2026-07-03"),
]


def screen_text(screen):
    return ("This is %s\r\n" % screen).encode("ascii")


class WorldSwapTest(BoardTest):
    def setUp(self):
        super().setUp()
        self.board.mkdir("screens")
        self.board.mkdir("bbs")
        self.board.ini(INI)
        for _when, _name, screen, _day in HOLIDAYS:
            self.board.write("screens/" + screen, screen_text(screen))
        self.board.write("screens/DEFAULT.ASC", screen_text("DEFAULT.ASC"))
        self.board.write("holidays.rules", "default | Welcome | DEFAULT.ASC\n" + "".join(
            "%s | %s | %s\n" % (when, name, screen) for when, name, screen, _ in HOLIDAYS))
        env = program_env(dict(os.environ, TZ="UTC"))
        build = dated("2026-12-25", [FESTON_DAT, "build", "holidays.rules", "-o", "FESTON.DAT"])
        check_run(subprocess.run(build,
                                 cwd=self.board.dir, env=env, check=True, capture_output=True))

    def installed_on(self, date):
        result = self.board.run(date=date)
        self.assertEqual(0, result.status, result)
        self.assertNotIn("Error!!!!", result.text)
        return self.board.read("bbs/WELCOME.ASC"), result.text

    def test_each_holiday_installs_its_screen_on_its_day_only(self):
        for when, name, screen, day in HOLIDAYS:
            with self.subTest(when=when):
                installed, text = self.installed_on(day)
                self.assertEqual(screen_text(screen), installed)
                self.assertIn("Holiday: " + name, text)
        # In 2027 the Fourth is a Sunday: the substitute is the Monday after.
        installed, _text = self.installed_on("2027-07-05")
        self.assertEqual(screen_text("JULY4.ASC"), installed)
        # The days either side, and the one-year date and the Friday before
        # the Fourth a year later, get the default.
        for day in ("2026-04-05", "2026-04-07", "2026-11-02", "2026-03-21", "2026-01-06",
                    "2027-05-16", "2027-07-02"):
            with self.subTest(day=day):
                installed, text = self.installed_on(day)
                self.assertEqual(screen_text("DEFAULT.ASC"), installed)
                self.assertNotIn("Holiday:", text)

    def test_listing_shows_every_holiday_on_its_date(self):
        result = self.board.run("-LIST", date="2026-06-01", stdin=b"1\ny\n",
                                env={"FESTON_PRINTER": "out.prn"})
        self.assertEqual(0, result.status, result)
        printed = self.board.read("out.prn").decode("cp437")
        rows = [line for line in printed.splitlines() if "/" in line]
        for _when, name, _screen, day in HOLIDAYS:
            with self.subTest(name=name):
                date = "%s/%s" % (day[5:7], day[8:10])
                self.assertTrue(any(date in row and name in row for row in rows), printed)
        self.assertEqual(len(HOLIDAYS), len(rows), printed)


class IncludeSetTest(BoardTest):
    """A board's own rule file that starts from a country's set."""

    def dat(self, *args):
        env = program_env(dict(os.environ, TZ="UTC"))
        return check_run(subprocess.run(dated("2026-12-25", [FESTON_DAT] + list(args)),
                                        cwd=self.board.dir, env=env,
                                        capture_output=True, text=True))

    def test_a_set_included_by_its_path_is_dated_with_the_boards_own_lines(self):
        # England's set, which takes the days of the whole kingdom from
        # GB.rules beside it and adds Easter Monday.
        england = os.path.join(FESTON_SOURCE, "examples", "holidays", "GB-ENG.rules")
        self.board.write("holidays.rules", "default | Welcome | WELCOME.ANS\n"
                         "include %s\n"
                         "11/5 | Bonfire Night | BONFIRE.ANS\n" % england)
        done = self.dat("build", "holidays.rules", "-o", "FESTON.DAT")
        self.assertEqual(0, done.returncode, done.stderr)
        year = self.dat("year", "2027", "--dat", "FESTON.DAT").stdout
        for date, name in (("03/26", "Good Friday"), ("03/29", "Easter Monday"),
                           ("12/27", "Christmas Day (substitute)"),
                           ("12/28", "Boxing Day (substitute)"), ("11/05", "Bonfire Night")):
            self.assertRegex(year, r"%s +%s" % (date, re.escape(name)))

    def test_a_state_takes_out_the_federal_days_it_keeps_otherwise(self):
        us = os.path.join(FESTON_SOURCE, "examples", "holidays", "US.rules")
        self.board.write("holidays.rules", "default | Welcome | WELCOME.ANS\n"
                         "include %s\n"
                         "without \"Columbus Day\"\n"
                         "without \"independence day (observed)\"\n"
                         "observed \"Independence Day\" Sunday | Independence Day (observed) "
                         "| JULY4.ANS\n" % us)
        done = self.dat("build", "holidays.rules", "-o", "FESTON.DAT")
        self.assertEqual(0, done.returncode, done.stderr)
        # 4 July 2026 is a Saturday, kept on the Saturday; 2027's is a Sunday.
        # Christmas 2027, a Saturday, still gives the federal Friday.
        for year, present, absent in (
                ("2026", [("07/04", "Independence Day")],
                 [r"Columbus Day", r"07/03 +Independence Day \(observed\)"]),
                ("2027", [("07/05", "Independence Day (observed)"),
                          ("12/24", "Christmas Day (observed)")],
                 [r"Columbus Day"])):
            listed = self.dat("year", year, "--dat", "FESTON.DAT").stdout
            for date, name in present:
                self.assertRegex(listed, r"%s +%s" % (date, re.escape(name)))
            for pattern in absent:
                self.assertNotRegex(listed, pattern)
        # The database holds no trace of the lines taken out: its dump
        # builds back into the same bytes.
        self.assertEqual(0, self.dat("dump", "FESTON.DAT", "-o", "dumped.rules").returncode)
        self.assertEqual(0, self.dat("build", "dumped.rules", "-o", "AGAIN.DAT").returncode)
        self.assertEqual(self.board.read("FESTON.DAT"), self.board.read("AGAIN.DAT"))
        self.board.write("holidays.rules", "include %s\nwithout \"Flag Day\"\n" % us)
        done = self.dat("build", "holidays.rules", "-o", "NONE.DAT")
        self.assertEqual(1, done.returncode)
        self.assertIn("holidays.rules:2: error: without \"Flag Day\": no holiday line above it",
                      done.stderr)
        self.assertFalse(self.board.exists("NONE.DAT"))

    def test_errors_in_an_included_file_name_it(self):
        self.board.mkdir("sets")
        self.board.write("sets/XX.rules", "12/25 | Christmas | XMAS.ANS\nHebrew 14 Adar III | x | X.ANS\n")
        self.board.write("holidays.rules", "default | Welcome | WELCOME.ANS\ninclude sets/XX.rules\n"
                         "include sets/none.rules\n")
        done = self.dat("build", "holidays.rules", "-o", "FESTON.DAT")
        self.assertEqual(1, done.returncode)
        self.assertIn("sets/XX.rules:2: error: Hebrew dates read like", done.stderr)
        self.assertIn("holidays.rules:3: error: include \"sets/none.rules\"", done.stderr)
        self.assertFalse(self.board.exists("FESTON.DAT"))


if __name__ == "__main__":
    unittest.main()

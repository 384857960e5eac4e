"""End-to-end tests of feston-dat year --ics: the file read back with a real
iCalendar parser (python3-icalendar), its dates checked against dates worked
out here, the folding of a long name in non-ASCII characters, and UIDs that
stay the same from one export to the next.
"""

import datetime
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from board import BoardTest  # noqa: E402
from test_preview import dat  # noqa: E402

try:
    import icalendar
except ImportError:  # pragma: no cover
    icalendar = None

# 30 CP437 characters of two and three octets in UTF-8: é, then box lines.
LONG_NAME = "\\x82" * 6 + "\\xCD" * 24
LONG_NAME_UTF8 = "\u00e9" * 6 + "\u2550" * 24
RULES = """default                  | Welcome        | WELCOME.ANS
12/25                    | Christmas Day  | XMAS.ANS
4th Thursday of November | Thanksgiving   | TURKEY.ANS
last Monday of May       | Memorial Day   | MEMORIAL.ASC
Easter                   | Easter Sunday  | EASTER.ANS
07/04                    | Turned off     | JULY4.ANS | off
12/24                    | "%s" | "LONG.ANS"
10/31                    | Tricks, treats; and \\ | HALLOWEN.ANS
""" % LONG_NAME


def easter(year):
    """Easter Sunday of the Gregorian calendar (the anonymous algorithm)."""
    a, b, c = year % 19, year // 100, year % 100
    d, e = b // 4, b % 4
    f = (b + 8) // 25
    g = (b - f + 1) // 3
    h = (19 * a + b - d - g + 15) % 30
    i, k = c // 4, c % 4
    m = (32 + 2 * e + 2 * i - h - k) % 7
    n = (a + 11 * h + 22 * m) // 451
    month = (h + m - 7 * n + 114) // 31
    return datetime.date(year, month, (h + m - 7 * n + 114) % 31 + 1)


def expected_dates(year):
    thanksgiving = [datetime.date(year, 11, d) for d in range(22, 29)
                    if datetime.date(year, 11, d).weekday() == 3][0]
    memorial = [datetime.date(year, 5, d) for d in range(25, 32)
                if datetime.date(year, 5, d).weekday() == 0][0]
    return {
        "Christmas Day": datetime.date(year, 12, 25),
        "Thanksgiving": thanksgiving,
        "Memorial Day": memorial,
        "Easter Sunday": easter(year),
        LONG_NAME_UTF8: datetime.date(year, 12, 24),
        "Tricks, treats; and \\": datetime.date(year, 10, 31),
    }


@unittest.skipIf(icalendar is None, "python3-icalendar is not installed (scripts/install-deps.sh)")
class IcsTest(BoardTest):
    def setUp(self):
        super().setUp()
        self.board.write("holidays.rules", RULES)
        built = dat("build", "holidays.rules", "-o", "FESTON.DAT", cwd=self.board.dir)
        self.assertEqual(0, built.returncode, built.stderr)

    def export(self, *args, date="2026-12-24"):
        done = dat("year", *args, cwd=self.board.dir, date=date)
        self.assertEqual(0, done.returncode, done.stderr)
        return done.stdout

    def events(self, data):
        calendar = icalendar.Calendar.from_ical(data)
        self.assertEqual("2.0", str(calendar["VERSION"]))
        self.assertTrue(str(calendar["PRODID"]))
        return [component for component in calendar.walk() if component.name == "VEVENT"]

    def test_round_trip_through_a_real_parser(self):
        data = self.export("2026", "--ics")
        events = self.events(data)
        found = {}
        for event in events:
            start = event.decoded("DTSTART")
            self.assertIsInstance(start, datetime.date)
            self.assertNotIsInstance(start, datetime.datetime, "an all-day event")
            self.assertEqual(start + datetime.timedelta(days=1), event.decoded("DTEND"))
            self.assertIsInstance(event.decoded("DTSTAMP"), datetime.datetime)
            self.assertTrue(str(event["UID"]))
            found[str(event["SUMMARY"])] = (start, str(event["DESCRIPTION"]))
        self.assertEqual(expected_dates(2026), {name: value[0] for name, value in found.items()})
        self.assertEqual("Screen: XMAS.ANS", found["Christmas Day"][1])
        self.assertEqual("Screen: LONG.ANS", found[LONG_NAME_UTF8][1])
        self.assertNotIn("Turned off", found, "an off holiday is not exported")
        self.assertEqual(len(events), len({str(event["UID"]) for event in events}))
        self.assertIn(b"DTSTART;VALUE=DATE:20261225\r\n", data)

    def test_lines_end_in_cr_lf_and_fold_at_75_octets(self):
        data = self.export("2026", "--ics")
        self.assertTrue(data.endswith(b"END:VCALENDAR\r\n"))
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
        lines = data.split(b"\r\n")[:-1]
        for line in lines:
            self.assertLessEqual(len(line), 75, line)
            line.decode("utf-8")  # a fold never splits a character
        unfolded = re.sub(b"\r\n ", b"", data).decode("utf-8")
        self.assertIn("SUMMARY:" + LONG_NAME_UTF8 + "\r\n", unfolded)
        summary = next(i for i, line in enumerate(lines) if line.startswith(b"SUMMARY:\xc3\xa9"))
        self.assertTrue(lines[summary + 1].startswith(b" "), "the long name is folded")
        self.assertIn("SUMMARY:Tricks\\, treats\\; and \\\\\r\n", unfolded)

    def test_uids_stay_the_same_from_one_export_to_the_next(self):
        def uids_and_stamps(data):
            events = self.events(data)
            return ({(str(event["SUMMARY"]), str(event["UID"])) for event in events},
                    {event.decoded("DTSTAMP") for event in events})

        first, first_stamps = uids_and_stamps(self.export("2026", "--ics", date="2026-01-05"))
        again, again_stamps = uids_and_stamps(self.export("2026", "--ics", date="2026-11-30"))
        self.assertEqual(first, again)
        self.assertNotEqual(first_stamps, again_stamps)
        # The same holiday in a range of years: each year's event is its own.
        ranged, _ = uids_and_stamps(self.export("--years", "2026-2027", "--ics"))
        self.assertTrue(first <= ranged)
        self.assertEqual(2 * len(first), len(ranged))

    def test_a_range_of_years(self):
        self.export("--years", "2026-2030", "--ics", "-o", "board.ics")
        with open(self.board.path("board.ics"), "rb") as f:
            events = self.events(f.read())
        starts = sorted(event.decoded("DTSTART") for event in events
                        if str(event["SUMMARY"]) == "Easter Sunday")
        self.assertEqual([easter(year) for year in range(2026, 2031)], starts)
        self.assertEqual(5 * 6, len(events))

    def test_bad_ranges(self):
        for years in ("2030-2026", "2026-", "x-2027", "0-5", "2026-10000"):
            done = dat("year", "--years", years, "--ics", cwd=self.board.dir)
            self.assertEqual(2, done.returncode, years)
            self.assertIn(b"--years", done.stderr)
        done = dat("year", "2026", "--years", "2026-2027", cwd=self.board.dir)
        self.assertEqual(2, done.returncode)


if __name__ == "__main__":
    unittest.main()

"""The holiday sets of examples/holidays against an independent catalogue.

Each compiled set (the build writes build/holidays/XX.DAT) is dated by
`feston-dat year` for every year from 2000 to 2060 and compared, date by
date, with Debian's python3-holidays (0.10.1, early 2021). A date that one
side has and the other lacks fails the test unless a line of KNOWN below
names it, with its reason; a line of KNOWN that no longer matches anything
fails it too, so the table cannot go stale. Where the catalogue has no
country, or leaves out a calendar (the Islamic holidays need a converter
that Debian does not package), the moveable dates are taken from
python3-dateutil (Easter) and python3-convertdate (the arithmetical Islamic
calendar) and the fixed ones from the country's holiday law.
"""

import collections
import concurrent.futures
import datetime
import glob
import os
import re
import subprocess
import sys
import unittest
import warnings

sys.path.insert(0, os.path.dirname(__file__))
from board import FESTON_BUILD, FESTON_SOURCE, check_run, program_env  # noqa: E402

FESTON_DAT = os.path.join(FESTON_BUILD, "feston-dat")
SETS_SOURCE = os.path.join(FESTON_SOURCE, "examples", "holidays")
SETS_BUILT = os.path.join(FESTON_BUILD, "holidays")
YEARS = range(2000, 2061)

try:
    import holidays
    from convertdate import islamic
    from dateutil import easter
except ImportError:  # the e2e tests run with /usr/bin/python3
    holidays = None

# ---------------------------------------------------------------------------
# The reference: what python3-holidays calls each country, and how.
# ---------------------------------------------------------------------------

# code: (class name, keyword arguments). GB is England and Wales; CA the
# federal holidays (no province); SE and NO without their every Sunday.
REFERENCE_CLASS = {
    "FR": ("France", {}),
    "GB": ("England", {}),
    "CA": ("Canada", {"prov": None}),
    "SE": ("Sweden", {"include_sundays": False}),
    "NO": ("Norway", {"include_sundays": False}),
}

# Sets the catalogue of 2021 does not have: their fixed dates from the law,
# their moveable ones computed below. (month, day, name).
LAW_FIXED = {
    "RO": [(1, 1, "New Year's Day"), (1, 2, "Day after New Year's Day"),
           (1, 24, "Union Day"), (5, 1, "Labour Day"), (6, 1, "Children's Day"),
           (8, 15, "Assumption of Mary"), (11, 30, "Saint Andrew's Day"),
           (12, 1, "National Day"), (12, 25, "Christmas Day"),
           (12, 26, "Second Day of Christmas")],
    "TR": [(1, 1, "New Year's Day"), (4, 23, "National Sovereignty Day"),
           (5, 1, "Labour and Solidarity Day"), (5, 19, "Youth and Sports Day"),
           (7, 15, "Democracy and National Unity Day"), (8, 30, "Victory Day"),
           (10, 29, "Republic Day")],
}

# Holidays of the Islamic calendar: (month, day, number of days, name).
ISLAMIC = {
    "TR": [(10, 1, 3, "Ramadan Feast"), (12, 10, 4, "Sacrifice Feast")],
    "EG": [(10, 1, 3, "Eid al-Fitr"), (12, 9, 1, "Arafat Day"), (12, 10, 3, "Eid al-Adha"),
           (1, 1, 1, "Islamic New Year"), (3, 12, 1, "Prophet's Birthday")],
}
# Days counted from Orthodox Easter: (days, name).
ORTHODOX_EASTER = {
    "RO": [(-2, "Orthodox Good Friday"), (0, "Orthodox Easter"), (1, "Orthodox Easter Monday"),
           (49, "Orthodox Pentecost"), (50, "Orthodox Whit Monday")],
}


def islamic_dates(year, month, day):
    """The Gregorian dates in `year` of an arithmetical Islamic date."""
    first = islamic.from_gregorian(year, 1, 1)[0]
    found = []
    for hijri_year in (first - 1, first, first + 1):
        date = datetime.date(*islamic.to_gregorian(hijri_year, month, day))
        if date.year == year:
            found.append(date)
    return found


def reference(code):
    """{date: name} for the years of YEARS."""
    dates = {}
    if code in LAW_FIXED or code in ISLAMIC or code in ORTHODOX_EASTER:
        for year in YEARS:
            for month, day, name in LAW_FIXED.get(code, []):
                dates[datetime.date(year, month, day)] = name
            base = easter.easter(year, easter.EASTER_ORTHODOX)
            for days, name in ORTHODOX_EASTER.get(code, []):
                dates[base + datetime.timedelta(days=days)] = name
            for month, day, length, name in ISLAMIC.get(code, []):
                for first in islamic_dates(year, month, day):
                    for k in range(length):
                        dates.setdefault(first + datetime.timedelta(days=k), name)
    if code in LAW_FIXED:
        return {d: n for d, n in dates.items() if d.year in YEARS}
    name, kwargs = REFERENCE_CLASS.get(code, (code, {}))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        catalogue = getattr(holidays, name)(years=list(YEARS), **kwargs)
        for date, text in catalogue.items():
            dates.setdefault(date, text)
    return {d: n for d, n in dates.items() if d.year in YEARS}


# ---------------------------------------------------------------------------
# The differences that stay, with their reasons. Each line is
# (set, side, name pattern, first year, last year, reason): side "set" is a
# date only the set has (NAME is the set's name), "ref" one only the
# reference has (NAME is the reference's), "both" a holiday the two date
# differently (a date on each side). The pattern must match the whole name.
# ---------------------------------------------------------------------------

KNOWN = [
]

# ---------------------------------------------------------------------------


ENTRY = re.compile(r"^  (\d\d)/(\d\d)  (off|   )  (.{30})  ?(.*)$")


def dated_set(database, year):
    """[(date, name)] of one compiled set in `year`, the entries shown."""
    done = check_run(subprocess.run(
        [FESTON_DAT, "year", str(year), "--dat", database], stdout=subprocess.PIPE,
        stderr=subprocess.PIPE, env=program_env(), timeout=120, text=True,
        errors="replace"))
    if done.returncode != 0:
        raise AssertionError("feston-dat year %d --dat %s: %s" % (year, database, done.stderr))
    found = []
    for line in done.stdout.splitlines():
        match = ENTRY.match(line)
        if not match or match.group(3) == "off" or "(no" in match.group(5):
            continue
        found.append((datetime.date(year, int(match.group(1)), int(match.group(2))),
                      match.group(4).rstrip()))
    return found


def known_reason(code, side, name, year):
    for line in KNOWN:
        if (line[0] == code and line[1] in (side, "both") and line[3] <= year <= line[4]
                and re.fullmatch(line[2], name)):
            return line
    return None


def set_codes():
    return sorted(os.path.splitext(os.path.basename(path))[0]
                  for path in glob.glob(os.path.join(SETS_SOURCE, "*.rules")))


@unittest.skipIf(holidays is None, "python3-holidays is not installed (scripts/install-deps.sh)")
class HolidaySetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.codes = set_codes()
        jobs = [(code, year) for code in cls.codes for year in YEARS]
        workers = min(8, os.cpu_count() or 1)
        cls.dated = collections.defaultdict(list)
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            results = pool.map(
                lambda job: (job[0], dated_set(os.path.join(SETS_BUILT, job[0] + ".DAT"),
                                               job[1])), jobs)
            for code, found in results:
                cls.dated[code].extend(found)

    def test_every_set_is_compiled(self):
        self.assertGreaterEqual(len(self.codes), 1)
        for code in self.codes:
            self.assertTrue(os.path.exists(os.path.join(SETS_BUILT, code + ".DAT")),
                            "%s.rules was not compiled by the build" % code)

    def test_sets_match_the_reference_but_for_the_known_differences(self):
        used = set()
        unexplained = collections.defaultdict(list)
        for code in self.codes:
            ours = collections.defaultdict(list)
            for date, name in self.dated[code]:
                ours[date].append(name)
            theirs = reference(code)
            for date in sorted(set(ours) | set(theirs)):
                if date in ours and date in theirs:
                    continue
                side, name = ("set", ours[date][0]) if date in ours else ("ref", theirs[date])
                line = known_reason(code, side, name, date.year)
                if line is None:
                    unexplained[(code, side, name)].append(date)
                else:
                    used.add(KNOWN.index(line))
        report = ["%s: only the %s has %r on %s" % (
            code, "set" if side == "set" else "reference", name,
            ", ".join(str(d) for d in dates[:6]) + (" ... (%d dates)" % len(dates)
                                                   if len(dates) > 6 else ""))
            for (code, side, name), dates in sorted(unexplained.items())]
        self.assertEqual([], report, "\n" + "\n".join(report))
        stale = [KNOWN[k] for k in range(len(KNOWN)) if k not in used]
        self.assertEqual([], stale, "lines of KNOWN that match no difference")

    def test_no_set_dates_two_holidays_alike_by_mistake(self):
        # A set lists each holiday once: the same name twice in one year is a
        # rule written twice (a Julian or Islamic date may fall twice in a
        # year, but never as the same entry of the year list).
        for code in self.codes:
            seen = collections.Counter(self.dated[code])
            doubled = [key for key, count in seen.items() if count > 1]
            self.assertEqual([], doubled, code)


SCREEN = re.compile(r"^[A-Z0-9_-]{1,8}\.[A-Z0-9]{1,3}$")


class SetFileTest(unittest.TestCase):
    def test_each_set_names_its_country_and_sources_and_plain_screens(self):
        for path in sorted(glob.glob(os.path.join(SETS_SOURCE, "*.rules"))):
            code = os.path.splitext(os.path.basename(path))[0]
            with open(path, encoding="utf-8") as f:
                lines = f.read().splitlines()
            header = []
            for line in lines:
                if not line.startswith("#"):
                    break
                header.append(line)
            self.assertRegex(" ".join(header), r"^# .+ \(%s\): " % code, path)
            self.assertIn("Sources:", " ".join(header), path)
            for number, line in enumerate(lines, 1):
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                fields = [field.strip() for field in line.split("|")]
                where = "%s:%d" % (path, number)
                self.assertEqual(3, len(fields), where)
                self.assertNotIn(fields[0].split()[0].lower(), ("default", "pool", "raw"), where)
                self.assertLessEqual(len(fields[1]), 30, where)
                self.assertRegex(fields[2], SCREEN, where)


if __name__ == "__main__":
    unittest.main()

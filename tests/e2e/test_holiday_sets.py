"""The holiday sets of examples/holidays against an independent catalogue.

Each compiled set (the build writes build/holidays/XX.DAT) is dated by
`feston-dat year` for every year from 2000 to 2060 and compared, date by
date, with Debian's python3-holidays (0.10.1, early 2021). A date that one
side has and the other lacks fails the test unless a line of the
[python3-holidays] section of the set's difference file (tests/e2e/
set_differences/CODE.txt, read by difference_files.py) names it, with its
reason; a line that no longer matches anything fails it too, so the files
cannot go stale. Where the catalogue has no
country, or leaves out a calendar (the Islamic holidays need a converter
that Debian does not package), the moveable dates are taken from
python3-dateutil (Easter) and python3-convertdate (the arithmetical Islamic
calendar) and the fixed ones from the country's holiday law.

The sets of East Asia and Iran (SKY_LAW below) are dated by the sky. The
catalogue has only HK, SG and JP of them; for the others the reference is
computed here from other Debian packages, none of which shares code with
feston: python3-lunardate (a published table of the Chinese calendar) for
the lunisolar dates, python3-ephem (the sun's apparent longitude) for the
solar terms, python3-convertdate for the Persian and arithmetical Islamic
dates, and the fixed ones from each country's holiday law with the years
it has held them. The Korean and Vietnamese calendars are compared with the
Chinese table: where they begin a month on another day (they reckon by
Seoul's and Hanoi's time) the difference files name the years.
"""

import collections
import concurrent.futures
import datetime
import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest
import warnings

sys.path.insert(0, os.path.dirname(__file__))
import difference_files  # noqa: E402
from set_dates import set_dates  # noqa: E402
from board import FESTON_BUILD, FESTON_SOURCE, check_run, dated, program_env  # noqa: E402

FESTON_DAT = os.path.join(FESTON_BUILD, "feston-dat")
SETS_SOURCE = os.path.join(FESTON_SOURCE, "examples", "holidays")
SETS_BUILT = os.path.join(FESTON_BUILD, "holidays")
YEARS = range(2000, 2061)

try:
    import math

    import ephem
    import holidays
    from convertdate import islamic, persian
    from dateutil import easter
    from lunardate import LunarDate
except ImportError:  # the e2e tests run with /usr/bin/python3
    holidays = None

# ---------------------------------------------------------------------------
# The reference: what python3-holidays calls each country, and how.
# ---------------------------------------------------------------------------

# code: (class name, keyword arguments). CA the federal holidays (no
# province); SE and NO without their every Sunday.
REFERENCE_CLASS = {
    "FR": ("France", {}),
    "CA": ("Canada", {"prov": None}),
    "SE": ("Sweden", {"include_sundays": False}),
    "NO": ("Norway", {"include_sundays": False}),
}

# Sets the catalogue of 2021 does not have: their fixed dates from the law,
# their moveable ones computed below: (month, day, name, first year).
LAW_FIXED = {
    "RO": [(1, 1, "New Year's Day", 0), (1, 2, "Day after New Year's Day", 0),
           (1, 6, "Epiphany", 2024), (1, 7, "St John the Baptist", 2024),
           (1, 24, "Union Day", 2017), (5, 1, "Labour Day", 0), (6, 1, "Children's Day", 2017),
           (8, 15, "Assumption of Mary", 2009), (11, 30, "Saint Andrew's Day", 2012),
           (12, 1, "National Day", 0), (12, 25, "Christmas Day", 0),
           (12, 26, "Second Day of Christmas", 0)],
    "TR": [(1, 1, "New Year's Day", 0), (4, 23, "National Sovereignty Day", 0),
           (5, 1, "Labour and Solidarity Day", 2009), (5, 19, "Youth and Sports Day", 0),
           (7, 15, "Democracy and National Unity Day", 2017), (8, 30, "Victory Day", 0),
           (10, 29, "Republic Day", 0)],
}

# Holidays of the Islamic calendar: (month, day, number of days, name).
ISLAMIC = {
    "TR": [(10, 1, 3, "Ramadan Feast"), (12, 10, 4, "Sacrifice Feast")],
    "EG": [(10, 1, 3, "Eid al-Fitr"), (12, 9, 1, "Arafat Day"), (12, 10, 3, "Eid al-Adha"),
           (1, 1, 1, "Islamic New Year"), (3, 12, 1, "Prophet's Birthday")],
}
# Days counted from Orthodox Easter: (days, name, first year).
ORTHODOX_EASTER = {
    "RO": [(-2, "Orthodox Good Friday", 2018), (0, "Orthodox Easter", 0),
           (1, "Orthodox Easter Monday", 0), (49, "Orthodox Pentecost", 2009),
           (50, "Orthodox Whit Monday", 2009)],
}


def st_brigids_day(year):
    """Ireland's holiday from 2023: the first Monday of February, or
    1 February when that is a Friday. The catalogue predates it, so the
    law's own rule stands in for it."""
    if year < 2023:
        return []
    first = datetime.date(year, 2, 1)
    if first.weekday() == 4:
        return [first]
    return [first + datetime.timedelta(days=(7 - first.weekday()) % 7)]


# Holidays made after the catalogue, dated here by their own laws.
LATER = {"IE": [(st_brigids_day, "St Brigid's Day (law of 2022)")]}


def islamic_dates(year, month, day):
    """The Gregorian dates in `year` of an arithmetical Islamic date."""
    first = islamic.from_gregorian(year, 1, 1)[0]
    found = []
    for hijri_year in (first - 1, first, first + 1, first + 2):
        date = datetime.date(*islamic.to_gregorian(hijri_year, month, day))
        if date.year == year:
            found.append(date)
    return found


def reference(code):
    """{date: name} for the years of YEARS."""
    dates = {}
    for year in YEARS:
        for month, day, name, since in LAW_FIXED.get(code, []):
            if year >= since:
                dates[datetime.date(year, month, day)] = name
        base = easter.easter(year, easter.EASTER_ORTHODOX)
        for days, name, since in ORTHODOX_EASTER.get(code, []):
            if year >= since:
                dates[base + datetime.timedelta(days=days)] = name
        for month, day, length, name in ISLAMIC.get(code, []):
            for first in islamic_dates(year, month, day):
                for k in range(length):
                    dates.setdefault(first + datetime.timedelta(days=k), name)
        for rule, name in LATER.get(code, []):
            for date in rule(year):
                dates.setdefault(date, name)
    if code in SKY_LAW:
        return sky_reference(code)
    if code in LAW_FIXED:
        return {d: n for d, n in dates.items() if d.year in YEARS}
    name, kwargs = REFERENCE_CLASS.get(code, (code, {}))
    chosen = known_differences(code).catalogue
    if chosen != code:
        # "@catalogue Germany prov=BY" in the set's difference file.
        name, *pairs = chosen.split()
        kwargs = dict(pair.split("=", 1) for pair in pairs)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        catalogue = getattr(holidays, name)(years=list(YEARS), **kwargs)
        for date, text in catalogue.items():
            dates.setdefault(date, text)
    if code == "SG":
        for year in YEARS:
            for month, day, name in SG_ISLAMIC:
                if not any(d.year == year and n.startswith(name) for d, n in catalogue.items()):
                    for date in islamic_dates(year, month, day):
                        dates.setdefault(date, name)
    return {d: n for d, n in dates.items() if d.year in YEARS}


# ---------------------------------------------------------------------------
# The sets dated by the sky: (kind, what, name, first year, last year).
# kind "fixed" (month, day); "lunar" (month, day, days added) of the
# Chinese table; "term" (longitude in degrees, hours east of UTC);
# "persian" (month, day); "islamic" (month, day); "weekday" (month, n,
# Monday = 0): the n-th weekday of the month; "substitute" (month, day):
# the Monday for a Saturday or Sunday.
# ---------------------------------------------------------------------------

ALWAYS = (0, 9999)
SKY_LAW = {
    "CN": [("fixed", (1, 1), "New Year's Day") + ALWAYS,
           ("lunar", (1, 1, -1), "Spring Festival Eve", 2008, 2013),
           ("lunar", (1, 1, -1), "Spring Festival Eve", 2025, 9999),
           ("lunar", (1, 1, 0), "Spring Festival") + ALWAYS,
           ("lunar", (1, 2, 0), "Spring Festival (2nd day)") + ALWAYS,
           ("lunar", (1, 3, 0), "Spring Festival (3rd day)", 0, 2007),
           ("lunar", (1, 3, 0), "Spring Festival (3rd day)", 2014, 9999),
           ("term", (15, 8), "Qingming Festival", 2008, 9999),
           ("fixed", (5, 1), "Labour Day") + ALWAYS,
           ("fixed", (5, 2), "Labour Day (2nd day)", 0, 2007),
           ("fixed", (5, 2), "Labour Day (2nd day)", 2025, 9999),
           ("fixed", (5, 3), "Labour Day (3rd day)", 0, 2007),
           ("lunar", (5, 5, 0), "Dragon Boat Festival", 2008, 9999),
           ("lunar", (8, 15, 0), "Mid-Autumn Festival", 2008, 9999),
           ("fixed", (10, 1), "National Day") + ALWAYS,
           ("fixed", (10, 2), "National Day (2nd day)") + ALWAYS,
           ("fixed", (10, 3), "National Day (3rd day)") + ALWAYS],
    "TW": [("fixed", (1, 1), "Founding Day") + ALWAYS,
           ("lunar", (1, 1, -2), "Little New Year", 2026, 9999),
           ("lunar", (1, 1, -1), "Lunar New Year's Eve") + ALWAYS,
           ("lunar", (1, 1, 0), "Spring Festival") + ALWAYS,
           ("lunar", (1, 2, 0), "Spring Festival (2nd day)") + ALWAYS,
           ("lunar", (1, 3, 0), "Spring Festival (3rd day)") + ALWAYS,
           ("fixed", (2, 28), "Peace Memorial Day") + ALWAYS,
           ("fixed", (4, 4), "Children's Day", 2011, 9999),
           ("term", (15, 8), "Tomb Sweeping Day") + ALWAYS,
           ("fixed", (5, 1), "Labour Day") + ALWAYS,
           ("lunar", (5, 5, 0), "Dragon Boat Festival") + ALWAYS,
           ("lunar", (8, 15, 0), "Mid-Autumn Festival") + ALWAYS,
           ("fixed", (9, 28), "Confucius' Birthday", 2025, 9999),
           ("fixed", (10, 10), "National Day") + ALWAYS,
           ("fixed", (10, 25), "Retrocession Day", 2025, 9999),
           ("fixed", (12, 25), "Constitution Day", 2025, 9999)],
    "KR": [("fixed", (1, 1), "New Year's Day") + ALWAYS,
           ("lunar", (1, 1, -1), "Seollal (eve)") + ALWAYS,
           ("lunar", (1, 1, 0), "Seollal") + ALWAYS,
           ("lunar", (1, 2, 0), "Seollal (day after)") + ALWAYS,
           ("fixed", (3, 1), "Independence Movement Day") + ALWAYS,
           ("substitute", (3, 1), "Independence Mvt (subst.)", 2021, 9999),
           ("fixed", (4, 5), "Arbor Day", 0, 2005),
           ("fixed", (5, 5), "Children's Day") + ALWAYS,
           ("substitute", (5, 5), "Children's Day (subst.)", 2014, 9999),
           ("lunar", (4, 8, 0), "Buddha's Birthday") + ALWAYS,
           ("fixed", (6, 6), "Memorial Day") + ALWAYS,
           ("fixed", (7, 17), "Constitution Day", 0, 2007),
           ("fixed", (7, 17), "Constitution Day", 2026, 9999),
           ("substitute", (7, 17), "Constitution Day (subst.)", 2026, 9999),
           ("fixed", (8, 15), "Liberation Day") + ALWAYS,
           ("substitute", (8, 15), "Liberation Day (subst.)", 2021, 9999),
           ("lunar", (8, 14, 0), "Chuseok (eve)") + ALWAYS,
           ("lunar", (8, 15, 0), "Chuseok") + ALWAYS,
           ("lunar", (8, 16, 0), "Chuseok (day after)") + ALWAYS,
           ("fixed", (10, 3), "National Foundation Day") + ALWAYS,
           ("substitute", (10, 3), "Foundation Day (subst.)", 2021, 9999),
           ("fixed", (10, 9), "Hangul Day", 2013, 9999),
           ("substitute", (10, 9), "Hangul Day (subst.)", 2021, 9999),
           ("fixed", (12, 25), "Christmas Day") + ALWAYS,
           ("substitute", (12, 25), "Christmas (substitute)", 2023, 9999)],
    "VN": [("fixed", (1, 1), "New Year's Day") + ALWAYS,
           ("lunar", (1, 1, -1), "Tet (New Year's Eve)") + ALWAYS,
           ("lunar", (1, 1, 0), "Tet") + ALWAYS,
           ("lunar", (1, 2, 0), "Tet (2nd day)") + ALWAYS,
           ("lunar", (1, 3, 0), "Tet (3rd day)") + ALWAYS,
           ("lunar", (3, 10, 0), "Hung Kings Commemoration", 2007, 9999),
           ("fixed", (4, 30), "Reunification Day") + ALWAYS,
           ("fixed", (5, 1), "International Labour Day") + ALWAYS,
           ("fixed", (9, 2), "National Day") + ALWAYS],
    "MY": [("lunar", (1, 1, 0), "Chinese New Year") + ALWAYS,
           ("lunar", (1, 2, 0), "Chinese New Year (2nd day)") + ALWAYS,
           ("fixed", (5, 1), "Labour Day") + ALWAYS,
           ("lunar", (4, 15, 0), "Wesak Day") + ALWAYS,
           ("weekday", (6, 1, 5), "Agong's Birthday", 0, 2016),
           ("fixed", (9, 9), "Agong's Birthday", 2017, 2019),
           ("fixed", (6, 8), "Agong's Birthday", 2020, 2020),
           ("weekday", (6, 1, 0), "Agong's Birthday", 2021, 9999),
           ("fixed", (8, 31), "National Day") + ALWAYS,
           ("fixed", (9, 16), "Malaysia Day", 2010, 9999),
           ("islamic", (10, 1), "Hari Raya Aidilfitri") + ALWAYS,
           ("islamic", (10, 2), "Hari Raya Aidilfitri (2nd)") + ALWAYS,
           ("islamic", (12, 10), "Hari Raya Haji") + ALWAYS,
           ("islamic", (1, 1), "Awal Muharram") + ALWAYS,
           ("islamic", (3, 12), "Prophet's Birthday") + ALWAYS,
           ("fixed", (12, 25), "Christmas Day") + ALWAYS],
    "IR": [("persian", (1, d), "Nowruz") + ALWAYS for d in (1, 2, 3, 4)] + [
           ("persian", (1, 12), "Islamic Republic Day") + ALWAYS,
           ("persian", (1, 13), "Nature Day") + ALWAYS,
           ("persian", (3, 14), "Death of Imam Khomeini") + ALWAYS,
           ("persian", (3, 15), "Revolt of Khordad 15") + ALWAYS,
           ("persian", (11, 22), "Revolution Day") + ALWAYS,
           ("persian", (12, 29), "Oil Nationalization Day") + ALWAYS] + [
           ("islamic", (month, day), name) + ALWAYS for month, day, name in (
               (1, 9, "Tasua"), (1, 10, "Ashura"), (2, 20, "Arbaeen"),
               (2, 28, "Death of the Prophet"), (2, 29, "Martyrdom of Imam Reza"),
               (3, 17, "Birthday of the Prophet"),
               (6, 3, "Martyrdom of Fatima"), (7, 13, "Birthday of Imam Ali"),
               (7, 27, "Mab'ath"), (8, 15, "Birthday of the Mahdi"),
               (9, 21, "Martyrdom of Imam Ali"), (10, 1, "Eid al-Fitr"),
               (10, 25, "Martyrdom of Imam Sadiq"),
               (12, 10, "Eid al-Adha"), (12, 18, "Eid al-Ghadir"))] + [
           ("islamic", (3, 8), "Martyrdom of Imam Hasan Askari", 2017, 9999),
           ("islamic", (10, 2), "Eid al-Fitr (2nd day)", 2011, 9999)],
}

# IR and MY date their Islamic holidays by sighting, a day or two from the
# arithmetical calendar in many years; no Debian package gives the days
# observed, so the reference is the arithmetical calendar, as the sets are,
# and their headers name the difference.

# The catalogue's Singapore has its Islamic holidays only for the years of
# its table: the others are the arithmetical dates, as for EG.
SG_ISLAMIC = [(10, 1, "Hari Raya Puasa"), (12, 10, "Hari Raya Haji")]


def lunar_dates(year, month, day, offset):
    found = []
    for lunar_year in (year - 1, year):
        try:
            date = LunarDate(lunar_year, month, day).toSolarDate()
        except ValueError:
            continue
        date += datetime.timedelta(days=offset)
        if date.year == year:
            found.append(date)
    return found


def sun_longitude(when):
    sun = ephem.Sun(when)
    place = ephem.Equatorial(sun.ra, sun.dec, epoch=when)
    return math.degrees(ephem.Ecliptic(place, epoch=when).lon)


def term_date(year, longitude, hours):
    """The civil date, `hours` east of UTC, of the sun's reaching `longitude`."""
    when = ephem.Date(datetime.datetime(year, 3, 20)
                      + datetime.timedelta(days=(longitude % 360) * 365.2422 / 360))
    for _ in range(60):
        step = (longitude - sun_longitude(when) + 180) % 360 - 180
        if abs(step) < 1e-8:
            break
        when = ephem.Date(when + step * 365.2422 / 360)
    return (ephem.Date(when).datetime() + datetime.timedelta(hours=hours)).date()


def persian_dates(year, month, day):
    found = []
    for persian_year in (year - 622, year - 621):
        date = datetime.date(*persian.to_gregorian(persian_year, month, day))
        if date.year == year:
            found.append(date)
    return found


def sky_dates(kind, what, year):
    if kind == "fixed":
        return [datetime.date(year, *what)]
    if kind == "lunar":
        return lunar_dates(year, *what)
    if kind == "term":
        return [term_date(year, *what)]
    if kind == "persian":
        return persian_dates(year, *what)
    if kind == "islamic":
        return islamic_dates(year, *what)
    if kind == "weekday":
        month, n, weekday = what
        first = datetime.date(year, month, 1)
        return [first + datetime.timedelta(days=(weekday - first.weekday()) % 7 + 7 * (n - 1))]
    date = datetime.date(year, *what)  # substitute
    return [date + datetime.timedelta(days={5: 2, 6: 1}[date.weekday()])] \
        if date.weekday() >= 5 else []


def sky_reference(code):
    dates = {}
    for year in YEARS:
        for kind, what, name, since, until in SKY_LAW[code]:
            if since <= year <= until:
                for date in sky_dates(kind, what, year):
                    dates.setdefault(date, name)
    return dates


# ---------------------------------------------------------------------------
# The differences that stay, with their reasons. Each line is
# (set, side, name pattern, first year, last year, reason): side "set" is a
# date only the set has (NAME is the set's name), "ref" one only the
# reference has (NAME is the reference's), "both" a holiday the two date
# differently (a date on each side). The pattern must match the whole name.
# A seventh field, where given, is the one weekday (Monday 0) the line covers.
# ---------------------------------------------------------------------------


# ---------------------------------------------------------------------------


ENTRY = re.compile(r"^  (\d\d)/(\d\d)  (off|   )  (.{30})  ?(.*)$")


def dated_set(database, year):
    """[(date, name)] of one compiled set in `year`, the entries shown."""
    done = check_run(subprocess.run(
        dated("2026-12-25", [FESTON_DAT, "year", str(year), "--dat", database]),
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=program_env(), timeout=120, text=True,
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


def known_differences(code):
    return difference_files.read(code)["python3-holidays"]


def set_codes():
    return sorted(os.path.splitext(os.path.basename(path))[0]
                  for path in glob.glob(os.path.join(SETS_SOURCE, "*.rules")))


@unittest.skipIf(holidays is None, "python3-holidays is not installed (scripts/install-deps.sh)")
class HolidaySetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.codes = set_codes()
        workers = min(8, os.cpu_count() or 1)
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            cls.dated = dict(zip(cls.codes, pool.map(
                lambda code: set_dates(os.path.join(SETS_BUILT, code + ".DAT"), YEARS[0],
                                       YEARS[-1]), cls.codes)))

    def test_every_set_is_compiled(self):
        self.assertGreaterEqual(len(self.codes), 1)
        for code in self.codes:
            self.assertTrue(os.path.exists(os.path.join(SETS_BUILT, code + ".DAT")),
                            "%s.rules was not compiled by the build" % code)

    def test_sets_match_the_reference_but_for_the_known_differences(self):
        stale = []
        unexplained = collections.defaultdict(list)
        for code in self.codes:
            known = known_differences(code)
            if known.why_none is not None:
                # "@catalogue none" for python3-holidays: test_set_catalogue.py
                # compares the set with date-holidays alone.
                continue
            used = set()
            ours = collections.defaultdict(list)
            for date, name in self.dated[code]:
                ours[date].append(name)
            theirs = reference(code)
            for date in sorted(set(ours) | set(theirs)):
                if date in ours and date in theirs:
                    continue
                side, name = ("feston", ours[date][0]) if date in ours else ("catalogue",
                                                                             theirs[date])
                line = known.reason(side, date, [name])
                if line is None:
                    unexplained[(code, side, name)].append(date)
                else:
                    used.add(line.number)
            stale += ["set_differences/%s.txt:%d" % (code, line.number) for line in known.lines
                      if line.number not in used]
        report = ["%s: only the %s has %r on %s" % (
            code, "set" if side == "feston" else "reference", name,
            ", ".join(str(d) for d in dates[:6]) + (" ... (%d dates)" % len(dates)
                                                   if len(dates) > 6 else ""))
            for (code, side, name), dates in sorted(unexplained.items())]
        self.assertEqual([], report, "\n" + "\n".join(report))
        self.assertEqual([], stale, "[python3-holidays] lines that match no difference")

    def test_a_board_file_starts_from_a_set(self):
        # As the README shows: the board's own default, the set taken in
        # whole, one regional day added.
        code = "DE" if "DE" in self.codes else self.codes[0]
        with tempfile.TemporaryDirectory() as top:
            rules = os.path.join(top, "holidays.rules")
            with open(rules, "w", encoding="utf-8") as f:
                f.write("default | Welcome | WELCOME.ANS\ninclude %s\n2/29 | Leap Day | LEAP.ANS\n"
                        % os.path.join(SETS_SOURCE, code + ".rules"))
            database = os.path.join(top, "FESTON.DAT")
            command = dated("2026-12-25", [FESTON_DAT, "build", rules, "-o", database])
            done = check_run(subprocess.run(command,
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                            env=program_env(), timeout=60, text=True))
            self.assertEqual(0, done.returncode, done.stderr)
            ours = sorted(dated_set(database, 2028))
            alone = [entry for entry in self.dated[code] if entry[0].year == 2028]
            self.assertEqual(sorted(alone + [(datetime.date(2028, 2, 29), "Leap Day")]), ours)

    def test_every_compiled_set_dumps_to_a_rule_file_that_builds_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as top:
            for code in self.codes:
                database = os.path.join(SETS_BUILT, code + ".DAT")
                dumped = os.path.join(top, code + ".rules")
                again = os.path.join(top, code + ".DAT")
                for command in (["dump", database, "-o", dumped], ["build", dumped, "-o", again]):
                    done = check_run(subprocess.run(dated("2026-12-25", [FESTON_DAT] + command),
                                                    stdout=subprocess.PIPE,
                                                    stderr=subprocess.PIPE, env=program_env(),
                                                    timeout=60, text=True))
                    self.assertEqual(0, done.returncode, "%s: %s" % (command, done.stderr))
                with open(database, "rb") as first, open(again, "rb") as second:
                    self.assertEqual(first.read(), second.read(), code)

    def test_no_set_dates_two_holidays_alike_by_mistake(self):
        # A set lists each holiday once: the same name twice in one year is a
        # rule written twice (a Julian or Islamic date may fall twice in a
        # year, but never as the same entry of the year list).
        for code in self.codes:
            seen = collections.Counter(self.dated[code])
            doubled = [key for key, count in seen.items() if count > 1]
            self.assertEqual([], doubled, code)


SCREEN = re.compile(r"^[A-Z0-9_-]{1,8}\.[A-Z0-9]{1,3}$")
# Lines of a set that name no holiday: a region's set takes in its
# country's and takes out the country's days it does not keep, and a
# holiday's years may stand on a line of their own.
INCLUDE = re.compile(r"^include [A-Z]{2}(-[A-Z0-9]{1,3})?\.rules$")
WITHOUT = re.compile(r'^without "[^"\\]{1,30}"$')
YEAR_RANGE = re.compile(r"^(from \d{4}|until \d{4}|from \d{4} until \d{4})$")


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
            if "-" in code:
                # A region's set is its country's and the region's own days.
                self.assertIn("include %s.rules" % code.split("-")[0], lines, path)
            for number, line in enumerate(lines, 1):
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                where = "%s:%d" % (path, number)
                if any(form.match(line.strip()) for form in (INCLUDE, WITHOUT, YEAR_RANGE)):
                    continue  # no name or screen
                fields = [field.strip() for field in line.split("|")]
                # A line that only helps date another is off, and says so.
                self.assertIn(len(fields), (3, 4), where)
                self.assertEqual("off", (fields + ["off"])[3], where)
                self.assertNotIn(fields[0].split()[0].lower(), ("default", "pool", "raw"), where)
                self.assertLessEqual(len(fields[1]), 30, where)
                self.assertRegex(fields[2], SCREEN, where)


if __name__ == "__main__":
    unittest.main()

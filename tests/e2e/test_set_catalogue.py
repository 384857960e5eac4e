"""Every holiday set of examples/holidays against the public-holiday catalogue
date-holidays, for every year from 2000 to 2060.

Each compiled set (the build writes build/holidays/CODE.DAT, for a country
"DE" and for a region "DE-BY" alike) is dated by `feston-dat year --ics` and
compared, date by date, with the holidays date-holidays gives the same code
(tests/e2e/date_holidays.py). A date that one side has and the other lacks
fails the test unless a line of the set's difference file,
tests/e2e/set_differences/CODE.txt, names it with its reason; a line that no
longer matches anything fails the test too, so the files cannot go stale.

The format of the difference files is in tests/e2e/difference_files.py
(this test reads their [date-holidays] section). For the lines a set needs, run

    python3 tests/e2e/test_set_catalogue.py --report CODE

from the source directory after a build: it prints the unexplained
differences grouped by name and years, in the form of those lines.
"""

import collections
import concurrent.futures
import glob
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import date_holidays  # noqa: E402
import difference_files  # noqa: E402
from set_dates import set_dates  # noqa: E402
from board import FESTON_BUILD, FESTON_SOURCE  # noqa: E402

FESTON_DAT = os.path.join(FESTON_BUILD, "feston-dat")
SETS_SOURCE = os.path.join(FESTON_SOURCE, "examples", "holidays")
SETS_BUILT = os.path.join(FESTON_BUILD, "holidays")
FIRST_YEAR, LAST_YEAR = 2000, 2060

def feston_dates(code):
    """{date: [name]} of the compiled set `code`, the holidays that are on."""
    found = collections.defaultdict(list)
    for date, name in set_dates(os.path.join(SETS_BUILT, code + ".DAT"), FIRST_YEAR, LAST_YEAR):
        found[date].append(name)
    return found


def catalogue_dates(settings):
    found = collections.defaultdict(list)
    for day in date_holidays.holidays(settings.catalogue, FIRST_YEAR, LAST_YEAR,
                                      settings.types or ("public",), settings.language):
        found[day.date].append(day.name)
    return found


def compare(code):
    """(unexplained [(side, date, names)], stale [line number], settings)."""
    settings = difference_files.read(code)["date-holidays"]
    if settings.why_none:
        return [], [], settings
    mine, theirs = feston_dates(code), catalogue_dates(settings)
    used = set()
    unexplained = []
    for side, have, lack in (("feston", mine, theirs), ("catalogue", theirs, mine)):
        for date in sorted(set(have) - set(lack)):
            reason = settings.reason(side, date, have[date])
            if reason is None:
                unexplained.append((side, date, have[date]))
            else:
                used.add(reason.number)
    stale = [line.number for line in settings.lines if line.number not in used]
    return unexplained, stale, settings


def set_codes():
    return sorted(os.path.splitext(os.path.basename(path))[0]
                  for path in glob.glob(os.path.join(SETS_SOURCE, "*.rules")))


def grouped(unexplained):
    """The differences as difference-file lines: one per side and name, with
    the years joined into ranges."""
    years = collections.defaultdict(set)
    for side, date, names in unexplained:
        for name in names:
            years[(side, name)].add(date.year)
    lines = []
    for (side, name), found in sorted(years.items()):
        ranges, run = [], []
        for year in sorted(found):
            if run and year == run[-1] + 1:
                run.append(year)
            else:
                if run:
                    ranges.append(run)
                run = [year]
        ranges.append(run)
        text = ",".join("%d" % r[0] if len(r) == 1 else "%d-%d" % (r[0], r[-1]) for r in ranges)
        lines.append("%-9s %s %s | ?" % (side, text, re.escape(name)))
    return lines


@unittest.skipIf(date_holidays.available() is not None, date_holidays.available() or "")
class SetCatalogueTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        codes = set_codes()
        with concurrent.futures.ThreadPoolExecutor(min(8, os.cpu_count() or 1)) as pool:
            cls.results = dict(zip(codes, pool.map(compare, codes)))

    def test_every_set_agrees_with_the_catalogue_or_says_why_not(self):
        problems = []
        for code, (unexplained, stale, settings) in sorted(self.results.items()):
            if unexplained:
                problems.append("%s (catalogue %s): %d unexplained differences:\n  %s" % (
                    code, settings.catalogue, len(unexplained),
                    "\n  ".join(grouped(unexplained))))
            if stale:
                problems.append("%s: lines of set_differences/%s.txt that match nothing: %s" % (
                    code, code, ", ".join(map(str, stale))))
        self.assertEqual([], problems, "\n".join(problems))

    def test_every_difference_file_names_a_set(self):
        for code in difference_files.codes_with_files():
            self.assertIn(code, self.results, "set_differences/%s.txt: no set %s.rules" % (
                code, code))


def main(argv):
    if len(argv) >= 2 and argv[1] == "--report":
        for code in argv[2:] or set_codes():
            unexplained, stale, settings = compare(code)
            if settings.why_none:
                print("# %s: no catalogue (%s)" % (code, settings.why_none))
                continue
            print("# %s (catalogue %s): %d unexplained, stale lines %s" % (
                code, settings.catalogue, len(unexplained), stale or "none"))
            for line in grouped(unexplained):
                print(line)
        return 0
    unittest.main(argv=argv)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

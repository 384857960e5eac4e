"""The dates a compiled holiday set gives over a range of years, as feston
shows them: the holidays that are on, on the days the years have.

One `feston-dat year --ics --years FIRST-LAST` for the whole range, read
back from its iCalendar text: [(date, name)] in the order of the file.
"""

import datetime
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from board import FESTON_BUILD, check_run, dated, program_env  # noqa: E402

FESTON_DAT = os.path.join(FESTON_BUILD, "feston-dat")
UNFOLD = re.compile(r"\r?\n[ \t]")
ESCAPED = re.compile(r"\\([\\;,nN])")


def set_dates(database, first, last):
    done = check_run(subprocess.run(
        dated("2026-06-01", [FESTON_DAT, "year", "--ics", "--years", "%d-%d" % (first, last),
                             "--dat", database]),
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=program_env(), timeout=300,
        text=True, errors="replace"))
    if done.returncode != 0:
        raise AssertionError("feston-dat year --ics --dat %s: %s" % (database, done.stderr))
    found = []
    for event in UNFOLD.sub("", done.stdout).split("BEGIN:VEVENT")[1:]:
        start = re.search(r"^DTSTART;VALUE=DATE:(\d{8})", event, re.M)
        summary = re.search(r"^SUMMARY:(.*?)\r?$", event, re.M)
        name = ESCAPED.sub(lambda m: "\n" if m.group(1) in "nN" else m.group(1), summary.group(1))
        found.append((datetime.datetime.strptime(start.group(1), "%Y%m%d").date(), name))
    return found

#!/usr/bin/env python3
"""Builds the benchmark boards under DIR (bench/run.sh calls it):

DIR/swap   a full 999-record FESTON.DAT in which two holidays fall today
           (the local date), three target files and a 100-member HOLIDAYS.ZIP
           that holds both of today's screens; the daily swap and the listing
           by name run here.
DIR/equal  the same database with every holiday on 1 January, so that all
           999 date keys of the listing are equal.
DIR/answers  the listing's answers: by name (2), to the printer (y).
DIR/by_date  the same with by date (1).
DIR/swap.sh  the daily swap done by hand with unzip and cp, as a sysop
           would script it for today's two screens.
DIR/sample.ans  one screen file, for timing cp.
"""
import datetime
import os
import random
import struct
import sys
import zipfile

RECORDS = 999
MEMBERS = 100
TODAY_SCREENS = ("TODAY1.ANS", "TODAY2.ANS")
INI = [
    "BBS=The Benchmark Board",
    "TARGETFILE1=WELCOME",
    "TARGETFILE2=NEWS",
    "TARGETFILE3=BULLETIN",
    "SOURCEPATH=screens",
    "TARGETPATH=bbs",
    "SEQUENCE=0",
    "LAST=0",
    "ARCHIVE=HOLIDAYS.ZIP",
    "ANSI=ans",
    "ASCII=asc",
    "; thirteen lines are read:",
    "; these two are remarks",
]


def record(name, screen, rule_type, month, day, offset=0, state=0):
    """One 56-byte record: 30-byte name, 12-byte screen file, then the
    unread word, state, rule type, month, day and the two offsets."""
    return (name.encode().ljust(30) + screen.encode().ljust(12) +
            struct.pack("<Hhhhhhh", 0, state, rule_type, month, day, offset, 0))


def database(dates):
    """Fixed-date records for `dates` (month, day), record 1 first. Record
    1's month word is also the record count, so its own date is month 999,
    which the program rolls into January: its day must be the one wanted
    for January."""
    names = ["Holiday %03d" % n for n in range(1, RECORDS + 1)]
    random.Random(1).shuffle(names)
    out = []
    for n, (month, day) in enumerate(dates, start=1):
        screen = "H%03d.ANS" % (n % (MEMBERS - 2))
        if n == 1:
            month = RECORDS
        out.append(record(names[n - 1], screen, 1, month, day))
    return b"".join(out)


def screen(n):
    """About 4 KB of ANSI art: colour changes and block characters."""
    rows = []
    for row in range(24):
        rows.append("".join("\x1b[%d;%dm%s" % (30 + (row + col) % 8, 40 + col % 8,
                                                  chr(0xB0 + (n + col) % 3) * 4)
                            for col in range(14)))
    return "\r\n".join(rows).encode("latin-1") + b"\x1a"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def board(top, dates, with_swap):
    write(os.path.join(top, "FESTON.INI"), "".join(l + "\r\n" for l in INI).encode())
    write(os.path.join(top, "FESTON.DAT"), database(dates))
    os.makedirs(os.path.join(top, "screens"), exist_ok=True)
    os.makedirs(os.path.join(top, "bbs"), exist_ok=True)
    for target in ("WELCOME", "NEWS", "BULLETIN"):
        write(os.path.join(top, "bbs", target + ".ANS"), screen(0))
    if not with_swap:
        return
    with zipfile.ZipFile(os.path.join(top, "screens", "HOLIDAYS.ZIP"), "w",
                         zipfile.ZIP_DEFLATED) as archive:
        names = list(TODAY_SCREENS) + ["H%03d.ANS" % n for n in range(MEMBERS - 2)]
        for n, name in enumerate(names):
            archive.writestr(name, screen(n))


def main():
    top = sys.argv[1]
    today = datetime.date.today()
    # Every other day of a leap year, today's left out, for the 997 others.
    others = []
    day = datetime.date(2024, 1, 1)
    while len(others) < RECORDS - 2:
        if (day.month, day.day) != (today.month, today.day):
            others.append((day.month, day.day))
        day += datetime.timedelta(days=1)
        if day.year > 2024:
            day = datetime.date(2024, 1, 1)
    # Record 1 rolls into January, so it takes a January day; records 2
    # and 3 are today's.
    swap_dates = [(1, 2 if (today.month, today.day) == (1, 1) else 1)]
    swap_dates += [(today.month, today.day)] * 2
    swap_dates += others[:RECORDS - 3]
    board(os.path.join(top, "swap"), swap_dates, True)
    # Records 2 and 3 name today's screens.
    path = os.path.join(top, "swap", "FESTON.DAT")
    with open(path, "r+b") as f:
        for n, name in ((2, TODAY_SCREENS[0]), (3, TODAY_SCREENS[1])):
            f.seek((n - 1) * 56 + 30)
            f.write(name.encode().ljust(12))
    board(os.path.join(top, "equal"), [(1, 1)] * RECORDS, False)

    write(os.path.join(top, "sample.ans"), screen(0))
    write(os.path.join(top, "answers"), b"2\ny\n")
    write(os.path.join(top, "by_date"), b"1\ny\n")
    write(os.path.join(top, "swap.sh"), """#!/bin/sh
# Today's two screens over the first two targets, by hand.
set -e
cd "$1"
rm -f bbs/WELCOME.ans bbs/WELCOME.asc bbs/NEWS.ans bbs/NEWS.asc \\
  bbs/BULLETIN.ans bbs/BULLETIN.asc
unzip -o -j -q screens/HOLIDAYS.ZIP {0} {1} -d screens
cp screens/{0} bbs/WELCOME.ans
: > bbs/WELCOME.asc
cp screens/{1} bbs/NEWS.ans
: > bbs/NEWS.asc
rm -f screens/{0} screens/{1}
""".format(*TODAY_SCREENS).encode())
    os.chmod(os.path.join(top, "swap.sh"), 0o755)


if __name__ == "__main__":
    main()

"""End-to-end tests of `feston -LIST`: the printer stream written to a file
through FESTON_PRINTER, the screen listing with its input at an end, and the
dialogue and pause on a real terminal."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from board import (FESTON_BIN, BoardTest, Terminal, check_run, dated, program_env, record,  # noqa: E402
                   with_count)

CRLF = b"\r\n"
RULE = b"-" * 68 + CRLF
FIRST_HEADER = b" \xfb=On    #     Date  Holiday Name    2026 " + CRLF
LATER_HEADER = b" \xfb=On    #     Date          Holiday Name     2026 " + CRLF
PAGE_TOP = CRLF * 4

INI = [
    "BBS=Test Board",
    "TARGETFILE1=WELCOME",
    "TARGETFILE2=",
    "TARGETFILE3=",
    "SOURCEPATH=SCREENS",
    "TARGETPATH=BOARD",
    "SEQUENCE=0",
    "LAST=0",
    "ARCHIVE=",
    "ANSI=ANS",
    "ASCII=ASC",
    "; remarks fill the",
    "; thirteen lines",
]


def name30(text):
    return text.encode("cp437").ljust(30, b" ")


class ListingTest(BoardTest):
    def make_board(self, holidays):
        """FESTON.INI and FESTON.DAT with one fixed-date record per
        (name, month, day, state), after a pool record 1 that carries the count."""
        first = with_count(record("Default Screen", "DEFAULT.ANS", 4), len(holidays) + 1)
        records = [first] + [record(name, "HOLIDAY.ANS", 1, month, day, 0, 0, state)
                             for name, month, day, state in holidays]
        self.board.ini(INI)
        self.board.dat(records)

    def list_to_printer(self, answers):
        result = self.board.run("-LIST", stdin=answers,
                                env={"FESTON_PRINTER": "out.prn"})
        self.assertEqual(0, result.status, result)
        return result, self.board.read("out.prn")


class PrinterListing(ListingTest):
    def test_small_listing_by_date_byte_for_byte(self):
        self.make_board([
            ("Christmas Day", 12, 25, 0),
            ("New Year's Day", 1, 1, 0),
            ("Board Birthday", 12, 25, 1),
            ("Independence Day", 7, 4, 0),
        ])
        result, printed = self.list_to_printer(b"1\ny\n")

        head = (PAGE_TOP + FIRST_HEADER + RULE +
                b" \xfb  1 01/01   " + name30("New Year's Day") + CRLF +
                b" \xfb  2 07/04   " + name30("Independence Day") + CRLF)
        christmas = b" \xfb  %d 12/25*  " + name30("Christmas Day") + CRLF
        birthday = b"    %d 12/25*  " + name30("Board Birthday") + CRLF
        # The two holidays of 12/25 may come in either order: the sort is not stable.
        possible = [head + christmas % 3 + birthday % 4 + b"\x0c",
                    head + birthday % 3 + christmas % 4 + b"\x0c"]
        self.assertIn(printed, possible)

        # The console echoes every row, without a header.
        self.assertIn(" 1 01/01      New Year's Day", result.text)
        self.assertIn(" 2 07/04      Independence Day", result.text)
        self.assertIn("SEND TO PRINTER?? y", result.text)
        self.assertNotIn("Holiday Name", result.text)

    def test_equal_dates_come_in_the_same_order_on_every_run(self):
        # Nothing seeds the pivots of a listing run.
        self.make_board([("Day %02d" % n, 12, 25, 0) for n in range(1, 31)])
        _, first = self.list_to_printer(b"1\ny\n")
        os.remove(self.board.path("out.prn"))
        _, second = self.list_to_printer(b"1\ny\n")
        self.assertEqual(first, second)
        for n in range(1, 31):
            self.assertIn(name30("Day %02d" % n), first)

    def test_page_breaks_of_120_rows(self):
        holidays = [("Holiday %d" % n, 1 + n % 12, 1 + n % 28, 0) for n in range(1, 121)]
        holidays[109] = ("Holiday 110", 12, 25, 0)
        holidays[110] = ("Holiday 111", 12, 25, 0)
        self.make_board(holidays)
        _, printed = self.list_to_printer(b"3\nyes\n")

        pages = printed.split(b"\x0c")
        self.assertEqual(4, len(pages))
        self.assertEqual(b"", pages[3], "the stream ends in a form feed")
        for page, top, first_row, last_row in [(pages[0], FIRST_HEADER, 1, 53),
                                                (pages[1], LATER_HEADER, 54, 107),
                                                (pages[2], LATER_HEADER, 108, 120)]:
            with self.subTest(first_row=first_row):
                head = PAGE_TOP + top + RULE
                self.assertEqual(head, page[:len(head)])
                lines = page[len(head):].split(CRLF)
                self.assertEqual(b"", lines.pop())
                self.assertEqual(last_row - first_row + 1, len(lines))
                for offset, line in enumerate(lines):
                    self.assertTrue(line.startswith(b" \xfb  %d " % (first_row + offset)), line)
        # A three-digit row with "*" pushes its name on to the next zone.
        self.assertIn(CRLF + b" \xfb  110 12/25*" + b" " * 14 + name30("Holiday 110") + CRLF,
                      pages[2])
        self.assertIn(CRLF + b" \xfb  109 02/26 " + name30("Holiday 109") + CRLF, pages[2])


class ScreenListing(ListingTest):
    def test_input_at_its_end_lists_on_the_screen_in_database_order(self):
        names = ["Holiday %02d" % n for n in range(1, 46)]
        # Dates run backwards, so any sort would change the order.
        self.make_board([(name, 12 - n // 4, 28 - n % 4, 0) for n, name in enumerate(names)])
        env = dict(os.environ)
        env.pop("FESTON_PRINTER", None)
        env.setdefault("TZ", "UTC")
        completed = subprocess.run(
            dated("2026-12-25", [FESTON_BIN, "-LIST"]), cwd=self.board.dir,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            env=env, timeout=60)
        check_run(completed)
        self.assertEqual(0, completed.returncode, completed.stderr)
        text = completed.stdout.decode("utf-8", errors="replace")
        self.assertIn("\u221a = On    #  Date           Holiday Name     2026", text)
        positions = [text.find(name) for name in names]
        self.assertNotIn(-1, positions)
        self.assertEqual(sorted(positions), positions)
        self.assertFalse(self.board.exists("out.prn"))


class TerminalListing(ListingTest):
    def test_dialogue_first_screenful_and_pause(self):
        # 22 holidays dated backwards through the year; by date they list reversed.
        holidays = [("Holiday %02d" % (k + 1), 12 - k // 2, 20 - (k % 2) * 10, 0)
                    for k in range(22)]
        self.make_board(holidays)
        terminal = Terminal(self.board.dir, args=("-LIST",))
        self.addCleanup(terminal.close)

        screen = terminal.wait_for("[3] Who cares (Database order)?")
        self.assertEqual("How would you like them sorted?", screen[0].rstrip())
        self.assertEqual("  [1] By Date", screen[1].rstrip())
        self.assertEqual("  [2] By Name", screen[2].rstrip())
        terminal.send("1", "Enter")
        terminal.wait_for("SEND TO PRINTER??")
        terminal.send("n", "Enter")

        screen = terminal.wait_for("PRESS ANY KEY TO CONTINUE...")
        self.assertEqual(" \u221a = On    #  Date           Holiday Name     2026",
                         screen[0].rstrip())
        self.assertEqual("-" * 68, screen[1].rstrip())
        rows = [self.row_text(q, holidays[22 - q]) for q in range(1, 23)]
        self.assertEqual(rows[:20], [line.rstrip() for line in screen[2:22]])
        self.assertEqual("PRESS ANY KEY TO CONTINUE...", screen[22].rstrip())
        self.assertEqual("", screen[23].rstrip())

        terminal.send("x")
        screen = [line.rstrip() for line in terminal.wait_for("STATUS=0")]
        # Row 21 is written over the pause line, right below row 20.
        at = screen.index(rows[20])
        self.assertEqual(rows[19], screen[at - 1])
        self.assertEqual(rows[21], screen[at + 1])
        self.assertNotIn("PRESS ANY KEY TO CONTINUE...", screen)

    @staticmethod
    def row_text(q, holiday):
        """A screen row as the terminal shows it: mark, number, date, and
        the name from column 15."""
        name, month, day, _state = holiday
        return (" \u221a  %d %02d/%02d" % (q, month, day)).ljust(14) + name


if __name__ == "__main__":
    unittest.main()

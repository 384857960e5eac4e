"""FESTON.INI as any editor writes it: LF, CR, CR LF or mixed line ends, with
or without a UTF-8 byte-order mark, read by the real binary, and its LAST=
rewrite checked byte for byte."""

import unittest

from board import BoardTest, record, with_count

PLAIN_DAY = "2026-07-01"
MARK = b"\xef\xbb\xbf"


def ini_lines(last):
    """The 13 lines of a rotating board, LAST= on the eighth."""
    return [b"BBS=Line End Board", b"TARGETFILE1=WELCOME", b"TARGETFILE2=", b"TARGETFILE3=",
            b"SOURCEPATH=screens", b"TARGETPATH=bbs", b"SEQUENCE=2", b"LAST=" + last,
            b"ARCHIVE=", b"ANSI=ans", b"ASCII=asc", b"; a remark", b""]


def with_ends(lines, ends, mark=b""):
    """`lines` each followed by the next of `ends`, the last one repeated."""
    return mark + b"".join(line + ends[min(i, len(ends) - 1)] for i, line in enumerate(lines))


class LineEnds(BoardTest):
    def setUp(self):
        super().setUp()
        self.board.dat([with_count(record("Default", "DEFAULT.ASC", 0), 3),
                        record("One", "ONE.ASC", 4), record("Two", "TWO.ASC", 4)])
        self.board.write("screens/ONE.ASC", b"pool one\r\n")
        self.board.write("screens/TWO.ASC", b"pool two\r\n")
        self.board.mkdir("bbs")

    def test_rotation_keeps_the_files_own_line_ends(self):
        cases = [
            ("CR LF", [b"\r\n"]),
            ("LF", [b"\n"]),
            ("CR", [b"\r"]),
            ("mixed", [b"\n", b"\r\n", b"\r", b"\n", b"\r", b"\r\n", b"\r", b"\n"]),
        ]
        # Lines after the 13th are the operator's and stay as they are, a
        # last line without a line end too.
        rests = [b"", b"; line 14\nLAST=9\r\n; no line end"]
        for why, ends in cases:
            for mark in (b"", MARK):
                for rest in rests:
                    with self.subTest(why, mark=mark, rest=rest):
                        self.board.write("FESTON.INI",
                                         with_ends(ini_lines(b"1"), ends, mark) + rest)
                        result = self.board.run(date=PLAIN_DAY)
                        self.assertEqual(0, result.status, result)
                        self.assertEqual(b"pool two\r\n", self.board.read("bbs/WELCOME.asc"))
                        self.assertEqual(with_ends(ini_lines(b" 2"), ends, mark) + rest,
                                         self.board.read("FESTON.INI"))

    def test_a_mark_before_the_first_key_hides_nothing(self):
        # The first line carries the only target: read past the mark, or the
        # run would end with 249.
        lines = ini_lines(b"1")
        lines[0], lines[1] = lines[1], lines[0]
        self.board.write("FESTON.INI", with_ends(lines, [b"\n"], MARK))
        result = self.board.run(date=PLAIN_DAY)
        self.assertEqual(0, result.status, result)
        self.assertEqual(b"pool two\r\n", self.board.read("bbs/WELCOME.asc"))

    def test_twelve_lines_end_with_62_whatever_their_ends(self):
        for ends in ([b"\n"], [b"\r"], [b"\r\n"]):
            for mark in (b"", MARK):
                with self.subTest(ends=ends, mark=mark):
                    text = with_ends(ini_lines(b"1")[:12], ends, mark)
                    self.board.write("FESTON.INI", text)
                    result = self.board.run(date=PLAIN_DAY)
                    self.assertEqual(62, result.status, result)
                    self.assertEqual(text, self.board.read("FESTON.INI"))
                    self.assertEqual([], self.board.listing("bbs"))


if __name__ == "__main__":
    unittest.main()

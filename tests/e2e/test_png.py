"""End-to-end tests of feston-dat show --png and day --png: the pictures read
back with zlib and checked chunk by chunk, their pixels against the cells
that show puts on a terminal, against ansilove where it draws the same, and
by pngcheck.
"""

import os
import shutil
import struct
import subprocess
import sys
import unittest
import zlib

sys.path.insert(0, os.path.dirname(__file__))
from board import FESTON_BUILD, FESTON_SOURCE, BoardTest  # noqa: E402
from test_preview import dat, on_terminal  # noqa: E402

SAMPLE = os.path.join(FESTON_SOURCE, "examples", "board")

# The palette in the order of the PC's text modes, as SGR names its colours.
VGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
PALETTE_OF_SGR = [0, 4, 2, 6, 1, 5, 3, 7]


class Picture:
    """A palette PNG read with zlib: every CRC checked, any filter undone."""

    def __init__(self, data):
        assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
        self.chunks = []
        packed = b""
        palette = b""
        at = 8
        while True:
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
            assert crc == zlib.crc32(kind + body), "bad CRC in %r" % kind
            self.chunks.append(kind.decode())
            if kind == b"IHDR":
                (self.width, self.height, depth, colour_type, _, _,
                 interlace) = struct.unpack(">IIBBBBB", body)
                assert colour_type == 3 and interlace == 0, body
            elif kind == b"PLTE":
                palette = body
            elif kind == b"IDAT":
                packed += body
            at += 12 + length
            if kind == b"IEND":
                assert at == len(data), "bytes after IEND"
                break
        colours = [tuple(palette[i:i + 3]) for i in range(0, len(palette), 3)]
        raw = zlib.decompress(packed)
        stride = (self.width * depth + 7) // 8
        assert len(raw) == (stride + 1) * self.height, "the image data is not its size"
        self.filters = set()
        self.rows = []
        previous = bytearray(stride)
        for y in range(self.height):
            kind = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            self.filters.add(kind)
            unfilter(kind, line, previous, max(1, depth // 8))
            per_byte = 8 // depth
            self.rows.append([colours[(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) &
                                      ((1 << depth) - 1)] for x in range(self.width)])
            previous = line

    def cell(self, row, column, letter_width):
        """The colours of the cell's pixels, rows from the top."""
        top, left = (row - 1) * 16, (column - 1) * letter_width
        return [self.rows[top + y][left:left + letter_width] for y in range(16)]


def unfilter(kind, line, previous, step):
    for i in range(len(line)):
        left = line[i - step] if i >= step else 0
        up = previous[i]
        corner = previous[i - step] if i >= step else 0
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - corner
            nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up),
                          (abs(p - corner), 2, corner))[2]
            line[i] = (line[i] + nearest) & 0xFF


def terminal_cells(out):
    """The cells that show wrote to a terminal, rows of (character, fg, bg):
    SGR colour pairs and UTF-8 text, lines ending in CR LF."""
    rows = []
    for line in out.decode("utf-8").split("\r\n")[:-1]:
        cells = []
        fg, bg = 7, 0
        i = 0
        while i < len(line):
            if line[i] == "\x1b":
                end = line.index("m", i)
                for code in [int(c or 0) for c in line[i + 2:end].split(";")]:
                    if code == 0:
                        fg, bg = 7, 0
                    elif 30 <= code <= 37 or 90 <= code <= 97:
                        fg = PALETTE_OF_SGR[code % 10] + (8 if code >= 90 else 0)
                    elif 40 <= code <= 47 or 100 <= code <= 107:
                        bg = PALETTE_OF_SGR[code % 10] + (8 if code >= 100 else 0)
                i = end + 1
            else:
                cells.append((line[i], fg, bg))
                i += 1
        rows.append(cells + [(" ", 7, 0)] * (80 - len(cells)))
    return rows


def sauce(flags):
    """A SAUCE record of ANSi character art with these flags (1 iCE colours,
    4 nine-pixel letters)."""
    return (b"\x1a" + b"SAUCE00" + b" " * 75 + b"20261225" + b"\0" * 4 + b"\x01\x01" +
            b"\0" * 9 + bytes([flags]) + b"\0" * 22)


def block_chart():
    """Every colour pair, steady and blinking, in the characters whose
    glyphs every VGA font draws alike: blocks, shades, single lines, capital
    letters and digits, in sequences that every ANSI player reads alike."""
    art = b"\x1b[0m"
    for bg in range(8):
        for blink in (b"", b";5"):
            art += b"\x1b[0;%d%sm" % (40 + bg, blink)
            for fg in range(16):
                art += b"\x1b[0;%d%s;%s%dm" % (40 + bg, blink, b"1;" if fg >= 8 else b"",
                                               30 + fg % 8)
                art += b"\xdb\xdc\xdf\xdd\xde" if fg % 2 else b"\xb1 \xc4\xc5\xda"
            art += b"\x1b[0m\r\n"
    return art + b"\x1b[1;33;44mFESTON 2026 \xb3\xc0\xd9\xbf\xb0\xb2\x1b[0m\r\n"


class ShowPngTest(BoardTest):
    def picture(self, *args, cwd=None):
        out = self.board.path("out.png")
        done = dat("show", *args, "--png", out, cwd=cwd or self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertEqual(b"", done.stdout)
        return Picture(self.board.read("out.png"))

    def test_pixels_show_the_cells_that_show_puts_on_a_terminal(self):
        screens = {
            "WELCOME.ANS": (os.path.join(SAMPLE, "screens", "WELCOME.ANS"), 8),
            "XMAS.ANS": (os.path.join(SAMPLE, "screens", "XMAS.ANS"), 8),
            "JULY4.ANS": (os.path.join(SAMPLE, "packed", "JULY4.ANS"), 8),
            "ICE.ANS": (self.board.write("ICE.ANS", block_chart() + sauce(1)), 8),
            "NINE.ANS": (self.board.write("NINE.ANS", block_chart() + sauce(5)), 9),
            # Board codes are drawn from the same cells: found from the file by both.
            "LOGON.MSG": (self.board.write("LOGON.MSG", b"\x01h\x01y\x01E\x014Hi \x01n\x01r@USER@"
                                           b"\r\n\x01\xb0\x01g\xdb\xb1\x01>"), 8),
            "PIPE.ANS": (self.board.write("PIPE.ANS", b"|15|17Hi |UH|12|20\xdb\xb1|[X40|14x\r\n"
                                          b"ab\0\0cd"), 8),
        }
        for name, (path, letter_width) in screens.items():
            with self.subTest(name):
                status, out = on_terminal("show", path)
                self.assertEqual(0, status)
                cells = terminal_cells(out)
                png = self.picture(path)
                self.assertEqual(["IHDR", "PLTE", "IDAT", "IEND"], png.chunks)
                self.assertEqual((80 * letter_width, 16 * len(cells)), (png.width, png.height))
                for row, line in enumerate(cells, 1):
                    for column, (ch, fg, bg) in enumerate(line, 1):
                        where = "%s row %d column %d %r" % (name, row, column, (ch, fg, bg))
                        pixels = png.cell(row, column, letter_width)
                        seen = {colour for pixel_row in pixels for colour in pixel_row}
                        self.assertIn(pixels[8][4], (VGA[fg], VGA[bg]), where + ": the centre")
                        self.assertLessEqual(seen, {VGA[fg], VGA[bg]}, where)
                        if ch in (" ", "\u00a0"):
                            self.assertEqual({VGA[bg]}, seen, where)
                        elif ch == "\u2588":
                            self.assertEqual({VGA[fg]}, seen, where)
                        else:
                            self.assertIn(VGA[fg], seen, where + ": the glyph's ink")
                            self.assertIn(VGA[bg], seen, where)

    def test_ansilove_draws_block_art_pixel_for_pixel_alike(self):
        ansilove = shutil.which("ansilove")
        if not ansilove:
            self.skipTest("ansilove is not installed (scripts/install-deps.sh)")
        # ansilove takes iCE colours and 9-pixel letters from its options only.
        modes = {0: [], 1: ["-i"], 4: ["-b", "9"], 5: ["-i", "-b", "9"]}
        for flags, options in modes.items():
            with self.subTest(flags=flags):
                art = self.board.write("CHART%d.ANS" % flags, block_chart() + sauce(flags))
                reference = self.board.path("ansilove%d.png" % flags)
                subprocess.run([ansilove, "-q"] + options + ["-o", reference, art], check=True,
                               stdout=subprocess.DEVNULL, timeout=60)
                theirs = Picture(self.board.read("ansilove%d.png" % flags))
                ours = self.picture(art)
                self.assertEqual((theirs.width, theirs.height), (ours.width, ours.height))
                for y in range(ours.height):
                    self.assertEqual(theirs.rows[y], ours.rows[y], "pixel row %d" % y)

    def test_pngcheck_passes_the_pictures(self):
        pngcheck = shutil.which("pngcheck")
        if not pngcheck:
            self.skipTest("pngcheck is not installed (scripts/install-deps.sh)")
        self.board.write("EMPTY.ANS", b"")
        self.board.write("NINE.ANS", block_chart() + sauce(5))
        for path in ("EMPTY.ANS", "NINE.ANS", os.path.join(SAMPLE, "screens", "XMAS.ANS")):
            with self.subTest(path):
                self.picture(path)
                checked = subprocess.run([pngcheck, "-q", self.board.path("out.png")],
                                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                         timeout=60)
                self.assertEqual(0, checked.returncode, checked.stdout)

    def test_long_art_is_drawn_as_far_as_show_goes(self):
        self.board.write("LONG.ANS", b"\x1b[31mx\r\n" * 2100)
        done = dat("show", "LONG.ANS", "--png", "long.png", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertIn(b"runs past 2000 rows", done.stderr)
        png = Picture(self.board.read("long.png"))
        self.assertEqual((640, 2000 * 16), (png.width, png.height))
        self.assertIn(VGA[4], png.cell(2000, 1, 8)[8])

    def test_a_picture_is_replaced_whole_and_nothing_else_is_left(self):
        self.board.write("A.ANS", b"\x1b[44mA")
        self.board.write("out.png", b"old picture")
        png = self.picture("A.ANS")
        self.assertEqual((640, 16), (png.width, png.height))
        self.assertEqual(["A.ANS", "out.png"], self.board.listing())

    def test_refuses_to_write_where_it_cannot(self):
        self.board.write("A.ANS", b"A")
        self.board.write("file", b"")
        self.board.mkdir("folder")
        cases = {
            "missing/a.png": b"missing",
            "file/a.png": b"file",
            "folder": b"folder",
        }
        for target, named in cases.items():
            with self.subTest(target):
                done = dat("show", "A.ANS", "--png", target, cwd=self.board.dir)
                self.assertEqual(1, done.returncode)
                self.assertIn(named, done.stderr)
                self.assertEqual(b"", done.stdout)
        self.assertEqual(["A.ANS", "file"], self.board.listing())
        self.assertEqual(2, dat("show", "A.ANS", "--png", cwd=self.board.dir).returncode)
        unreadable = dat("show", "GONE.ANS", "--png", "gone.png", cwd=self.board.dir)
        self.assertEqual(1, unreadable.returncode)
        self.assertFalse(self.board.exists("gone.png"))


class DayPngTest(BoardTest):
    def setUp(self):
        super().setUp()
        shutil.copytree(os.path.join(SAMPLE, "screens"), self.board.path("feston", "screens"))
        built = os.path.join(FESTON_BUILD, "examples", "board")
        for name in ("FESTON.DAT", "FESTON.INI"):
            shutil.copy(os.path.join(built, name), self.board.path("feston", name))
        shutil.copy(os.path.join(built, "HOLIDAYS.ZIP"), self.board.path("feston", "screens"))
        self.board.mkdir("feston", "bbs")
        self.board.mkdir("home")

    def day(self, date, *args):
        """day on the board, run from another directory."""
        return dat("day", date, "--ini", "../feston/FESTON.INI", "--dat", "../feston/FESTON.DAT",
                   *args, cwd=self.board.path("home"))

    def test_one_picture_per_target_named_after_it_in_the_callers_directory(self):
        cases = {
            "12/25/2026": ["WELCOME.ans.png"],  # the empty ASCII screen shows nothing
            "07/04/2026": ["WELCOME.ans.png"],  # a screen from the archive
        }
        for date, names in cases.items():
            with self.subTest(date):
                shutil.rmtree(self.board.path("home", "pictures"), ignore_errors=True)
                done = self.day(date, "--png", "pictures")
                self.assertEqual(0, done.returncode, done.stderr)
                self.assertIn(b"files the run would change", done.stdout)
                self.assertNotIn(b"----", done.stdout)
                self.assertEqual(names, self.board.listing("home/pictures"))
                self.assertEqual([], self.board.listing("feston/bbs"))
                png = Picture(self.board.read("home/pictures/WELCOME.ans.png"))
                self.assertEqual(640, png.width)
        christmas = self.day("12/25/2026", "--png", "pictures")
        self.assertEqual(0, christmas.returncode)
        shown = dat("show", self.board.path("feston", "screens", "XMAS.ANS"), "--png",
                    self.board.path("home", "xmas.png"))
        self.assertEqual(0, shown.returncode)
        self.assertEqual(self.board.read("home/xmas.png"),
                         self.board.read("home/pictures/WELCOME.ans.png"))

    def test_pictures_and_a_page_together_instead_of_the_terminal(self):
        # Both are named from where the command runs, not from the board.
        done = self.day("12/25/2026", "--show", "--png", "pictures", "--html", "day.html")
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertNotIn(b"----", done.stdout)
        self.assertEqual(["day.html", "pictures/WELCOME.ans.png"], self.board.listing("home"))

    def test_refuses_a_directory_it_cannot_use(self):
        self.board.write("home/taken", b"a file")
        cases = {"taken": b"Not a directory", "gone/pictures": b"No such file or directory"}
        for target, why in cases.items():
            with self.subTest(target):
                done = self.day("12/25/2026", "--png", target)
                self.assertEqual(1, done.returncode)
                self.assertIn(why, done.stderr)
                self.assertIn(target.encode(), done.stderr)
        self.assertEqual(["taken"], self.board.listing("home"))


if __name__ == "__main__":
    unittest.main()

"""End-to-end test of feston-dat show --html: the page opened in headless
Chromium (Debian's chromium), its screenshot read with python3-pil and
checked cell by cell against the colours the art gives.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from board import BoardTest  # noqa: E402
from test_preview import dat  # noqa: E402

try:
    from PIL import Image
except ImportError:  # pragma: no cover
    Image = None

CHROMIUM = shutil.which("chromium")
PALETTE = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
           (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
           (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
           (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
PAGE_BACKGROUND = (0x22, 0x22, 0x22)
SGR_OF_PALETTE = [0, 4, 2, 6, 1, 5, 3, 7]
SAUCE_ICE = (b"SAUCE00" + b" " * 83 + b"\0" * 4 + b"\x01\x01" + b"\0" * 9 + b"\x01" +
             b"\0" * 22)


def colour_chart():
    """Art of four rows and the cells it must give, as {(row, column):
    (kind, palette index)}: row 1 every background (iCE colours for the
    bright ones) in blanks, row 2 every foreground in full blocks, row 3 white
    blocks, row 4 line characters on blue."""
    art = b"\x1b[2J"
    cells = {}
    for bg in range(16):
        art += b"\x1b[0;%d%sm     " % (40 + SGR_OF_PALETTE[bg % 8], b";5" if bg >= 8 else b"")
        for k in range(5):
            cells[(1, bg * 5 + k + 1)] = ("background", bg)
    for fg in range(16):
        art += b"\x1b[0;%s3%dm\xdb\xdb\xdb\xdb\xdb" % (b"1;" if fg >= 8 else b"",
                                                    SGR_OF_PALETTE[fg % 8])
        for k in range(5):
            cells[(2, fg * 5 + k + 1)] = ("glyph", fg)
    art += b"\x1b[0;1;37m" + b"\xdb" * 80
    for column in range(1, 81):
        cells[(3, column)] = ("glyph", 15)
    art += b"\x1b[0;1;33;44m\xc9\xcd\xcd\xbb  \xb3  \xc8\xcd\xcd\xbc" + b" " * 10 + b"\x1b[0m\r\n"
    for column in range(14, 24):
        cells[(4, column)] = ("background", 1)
    return art + b"\x1a" + SAUCE_ICE, cells


def screenshot(page, png, width=1000, height=400):
    profile = tempfile.mkdtemp(prefix="feston-chromium-")
    try:
        command = [CHROMIUM, "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--user-data-dir=" + profile, "--hide-scrollbars",
                   "--force-device-scale-factor=1", "--window-size=%d,%d" % (width, height),
                   "--screenshot=" + png]
        if os.geteuid() == 0:
            command.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        command.append("file://" + page)
        env = dict(os.environ, HOME=profile)
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=120, env=env)
        if done.returncode != 0 or not os.path.exists(png):
            raise AssertionError("chromium failed (%d):\n%s" % (
                done.returncode, done.stderr.decode("utf-8", errors="replace")))
    finally:
        shutil.rmtree(profile, ignore_errors=True)


@unittest.skipIf(CHROMIUM is None or Image is None,
                 "chromium or python3-pil is not installed (scripts/install-deps.sh)")
class HtmlScreenshotTest(BoardTest):
    def test_the_browser_shows_the_cells(self):
        art, cells = colour_chart()
        self.board.write("CHART.ANS", art)
        done = dat("show", "CHART.ANS", "--html", "chart.html", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        png = self.board.path("chart.png")
        screenshot(self.board.path("chart.html"), png)
        image = Image.open(png).convert("RGB")
        pixels = image.load()
        # The screen is the one area that is not the page's background.
        found = [(x, y) for y in range(image.height) for x in range(image.width)
                 if pixels[x, y] != PAGE_BACKGROUND]
        self.assertTrue(found, "nothing drawn")
        left, right = min(x for x, _ in found), max(x for x, _ in found) + 1
        top, bottom = min(y for _, y in found), max(y for _, y in found) + 1
        cell_width = (right - left) / 80
        cell_height = (bottom - top) / 4
        self.assertGreater(cell_width, 4)
        self.assertGreater(cell_height, cell_width)
        wrong = []
        for (row, column), (kind, index) in sorted(cells.items()):
            x = int(left + (column - 0.5) * cell_width)
            y = int(top + (row - 0.5) * cell_height)
            if pixels[x, y] != PALETTE[index]:
                wrong.append("row %d column %d (%s %d): %r, not %r" % (
                    row, column, kind, index, pixels[x, y], PALETTE[index]))
        self.assertEqual([], wrong[:10])
        # Block characters meet: no dark seam between the white blocks of
        # row 3, across a cell or down to the blocks of row 2 above them.
        middle = int(top + 2.5 * cell_height)
        seams = [x for x in range(int(left + 1), int(right - 1))
                 if sum(pixels[x, middle]) < 3 * 0xC0]
        self.assertEqual([], seams[:10])
        def near(colour, wanted):
            return max(abs(a - b) for a, b in zip(colour, wanted)) <= 24

        for column in range(41, 81):  # the bright blocks of row 2
            x = int(left + (column - 0.5) * cell_width)
            above = PALETTE[cells[(2, column)][1]]
            for y in range(int(top + 1.5 * cell_height), int(top + 2.5 * cell_height)):
                self.assertTrue(near(pixels[x, y], above) or near(pixels[x, y], PALETTE[15]),
                                "a seam at column %d, y %d: %r" % (column, y, pixels[x, y]))


if __name__ == "__main__":
    unittest.main()

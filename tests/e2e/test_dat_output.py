"""Where feston-dat's output goes: a named output that is a device or a pipe
is written through, never renamed over, and a failed write to standard
output (a full disk) ends with a message and a non-zero status.
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
from board import check_run, dated, program_env  # noqa: E402
from test_dat import FESTON_DAT  # noqa: E402

RULES = "default | Welcome | WELCOME.ANS\n12/25 | Christmas Day | XMAS.ANS\n"
SCREEN = b"\x1b[1;31mMerry Christmas\x1b[0m\r\n"


class OutputTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="feston-dat-output-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.write("holidays.rules", RULES.encode())
        self.write("XMAS.ANS", SCREEN)
        self.write("FESTON.INI", b"".join(line + b"\r\n" for line in [
            b"BBS=Test", b"TARGETFILE1=WELCOME", b"TARGETFILE2=", b"TARGETFILE3=",
            b"SOURCEPATH=.", b"TARGETPATH=.", b"SEQUENCE=0", b"LAST=0", b"ARCHIVE=",
            b"ANSI=ANS", b"ASCII=ASC", b"", b""]))
        self.run_dat("build", "holidays.rules", "-o", "FESTON.DAT")

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def run_dat(self, *args, stdout=subprocess.PIPE):
        env = program_env(dict(os.environ, TZ="UTC"))
        return check_run(subprocess.run(dated("2026-12-25", [FESTON_DAT] + list(args)),
                                        cwd=self.dir, stdout=stdout, stderr=subprocess.PIPE,
                                        env=env, timeout=60))

    def test_an_output_that_is_a_pipe_is_written_through(self):
        with open(os.path.join(self.dir, "FESTON.DAT"), "rb") as f:
            database = f.read()
        cases = [
            (["build", "holidays.rules", "-o", "out.fifo"], database),
            (["dump", "FESTON.DAT", "-o", "out.fifo"], None),
            (["year", "2026", "--ics", "-o", "out.fifo"], None),
            (["pack", "out.fifo", "XMAS.ANS"], None),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                fifo = os.path.join(self.dir, "out.fifo")
                if os.path.lexists(fifo):
                    os.remove(fifo)
                os.mkfifo(fifo)
                # Held open for reading, the pipe takes the program's few
                # kilobytes without a reader process.
                reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
                try:
                    done = self.run_dat(*args)
                    got = b""
                    while True:
                        try:
                            chunk = os.read(reader, 65536)
                        except BlockingIOError:
                            break
                        if not chunk:
                            break
                        got += chunk
                finally:
                    os.close(reader)
                self.assertEqual(0, done.returncode, done.stderr)
                self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode),
                                "the pipe was replaced by a file")
                self.assertNotEqual(b"", got)
                if expected is not None:
                    self.assertEqual(expected, got)
                self.assertEqual([], [name for name in os.listdir(self.dir) if ".tmp" in name])

    def test_a_full_standard_output_is_an_error(self):
        if not stat.S_ISCHR(os.stat("/dev/full").st_mode):
            self.skipTest("/dev/full is not the full device here")
        cases = [
            ["year", "2026"],
            ["year", "2026", "--calendar"],
            ["year", "2026", "--ics"],
            ["day", "2026-12-25"],
            ["check", "FESTON.DAT"],
            ["show", "XMAS.ANS"],
            ["dump", "FESTON.DAT"],
            ["--help"],
        ]
        for args in cases:
            with self.subTest(args=args):
                with open("/dev/full", "wb") as full:
                    done = self.run_dat(*args, stdout=full)
                self.assertNotEqual(0, done.returncode)
                self.assertIn(b"feston-dat: ", done.stderr)
                self.assertIn(b"No space left on device", done.stderr)

    def test_an_output_is_the_path_typed_beside_another_spelling(self):
        # On Linux out.dat and OUT.DAT are two files: the output takes the
        # name as typed and leaves the other alone.
        self.write("OUT.DAT", b"another database")
        done = self.run_dat("build", "holidays.rules", "-o", "out.dat")
        self.assertEqual(0, done.returncode, done.stderr)
        with open(os.path.join(self.dir, "FESTON.DAT"), "rb") as f:
            built = f.read()
        for name, expected in (("out.dat", built), ("OUT.DAT", b"another database")):
            with open(os.path.join(self.dir, name), "rb") as f:
                self.assertEqual(expected, f.read(), name)

    def test_pack_over_an_archive_keeps_its_mode_and_leaves_no_temporary(self):
        archive = os.path.join(self.dir, "HOLIDAY.ZIP")
        self.run_dat("pack", archive, "XMAS.ANS")
        for mode in (0o600, 0o640, 0o664):
            with self.subTest(mode=oct(mode)):
                os.chmod(archive, mode)
                before = os.listdir(self.dir)
                done = self.run_dat("pack", archive, "XMAS.ANS", "holidays.rules")
                self.assertEqual(0, done.returncode, done.stderr)
                self.assertEqual(mode, stat.S_IMODE(os.stat(archive).st_mode))
                self.assertEqual(sorted(before), sorted(os.listdir(self.dir)))
                with zipfile.ZipFile(archive) as z:
                    self.assertEqual(["XMAS.ANS", "holidays.rules"], z.namelist())


if __name__ == "__main__":
    unittest.main()

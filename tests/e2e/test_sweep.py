"""End-to-end tests of the sweep of temporaries: one a killed run left, in
whatever mode it was opened, is removed by the next run; one that a live run
still holds locked is left alone; and so beside the target of a FESTON.INI
that is a link, too. As root the runs are the board's owner's, uid 65534,
so that a temporary left write-only is one the run cannot read."""

import fcntl
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_bad_input import (XMAS_ANSI, ParentedBoard, good_board, owned_by_the_runner,  # noqa: E402
                            unprivileged_prefix)

# (the name, its mode): as a killed run leaves them, none held.
LEFT = [(".feston-k1ll3d.tmp", 0o644), (".feston-wr1te.tmp", 0o200), (".feston-r3ad.tmp", 0o400)]
LIVE = ".feston-l1ve.tmp"


class SweepTest(unittest.TestCase):
    def setUp(self):
        self.board = ParentedBoard()
        self.addCleanup(self.board.cleanup)
        good_board(self.board)

    def leave(self, directory):
        """The temporaries of a killed run in `directory`, and one that a
        live run holds (its lock, taken as a run takes it, on a descriptor
        of this process)."""
        for name, mode in LEFT:
            path = os.path.join(directory, name)
            with open(path, "wb") as f:
                f.write(b"half a scr")
            os.chmod(path, mode)
        live = os.path.join(directory, LIVE)
        with open(live, "wb") as f:
            f.write(b"being written")
        fd = os.open(live, os.O_RDONLY)
        self.addCleanup(os.close, fd)
        fcntl.flock(fd, fcntl.LOCK_EX)

    def run_board(self):
        owned_by_the_runner(self.board)
        result = self.board.run(date="2026-12-25", prefix=unprivileged_prefix())
        self.assertEqual(0, result.status, result)
        self.assertEqual(XMAS_ANSI, self.board.read("bbs/WELCOME.ANS"))
        return result

    def temporaries(self, directory):
        return sorted(name for name in os.listdir(directory) if name.startswith(".feston-"))

    def test_a_killed_runs_temporaries_go_and_a_live_ones_stay(self):
        places = [self.board.dir, self.board.path("screens"), self.board.path("bbs")]
        for place in places:
            self.leave(place)

        self.run_board()

        for place in places:
            self.assertEqual([LIVE], self.temporaries(place), place)

    def test_beside_a_linked_settings_files_target_too(self):
        shared = os.path.join(self.board.parent, "shared")
        os.mkdir(shared)
        os.rename(self.board.path("FESTON.INI"), os.path.join(shared, "FESTON.INI"))
        os.symlink(os.path.join("..", "shared", "FESTON.INI"), self.board.path("FESTON.INI"))
        self.leave(shared)
        if os.geteuid() == 0:
            for name in [shared] + [os.path.join(shared, entry) for entry in os.listdir(shared)]:
                os.chown(name, 65534, 65534)

        self.run_board()

        self.assertEqual([LIVE], self.temporaries(shared))
        self.assertTrue(os.path.islink(self.board.path("FESTON.INI")))


if __name__ == "__main__":
    unittest.main()

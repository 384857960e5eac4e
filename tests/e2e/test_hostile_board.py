"""End-to-end tests of a root run on a board that an unprivileged user owns
and controls: links planted at every name the run writes lead to files
outside the board, or to nothing, and no file outside the board changes;
the board's files stay its owner's; a FESTON.INI kept as a link stays one.
And of a root run on a board that root owns but whose settings, database,
screens or directories another user owns or may write: refused before
anything changes; and of an owner without an account, who gets no group of
root's."""

import grp
import os
import pwd
import shutil
import stat
import subprocess
import unittest
import zipfile

from board import (FESTON_BUILD, Board, check_run, dated, program_env, record,
                   shared_temp_dir, tree)
from test_swap import XMAS_ANSI, christmas, default_record, ini_lines

NOBODY = 65534
NOGROUP = 65534
OUTSIDE_TEXT = b"not the board's\r\n"


class SharedBoard(Board):
    """A board that uid 65534 owns, in a directory every user can reach."""

    def __init__(self):
        self.dir = shared_temp_dir("feston-hostile-")

    def give_to_owner(self):
        for root, dirs, files in os.walk(self.dir):
            for name in dirs + files:
                os.lchown(os.path.join(root, name), NOBODY, NOGROUP)
        os.chown(self.dir, NOBODY, NOGROUP)


@unittest.skipUnless(os.geteuid() == 0, "needs root, to run as root on another user's board")
class HostileBoardTest(unittest.TestCase):
    def setUp(self):
        self.board = SharedBoard()
        self.addCleanup(self.board.cleanup)
        # What the links lead to: a directory that its owner's run could
        # write to (so that only the run's care keeps it whole), with a file
        # any user may change and one only root may read.
        self.outside = shared_temp_dir("feston-outside-")
        self.addCleanup(shutil.rmtree, self.outside, True)
        os.chmod(self.outside, 0o777)
        for name, mode in (("open.txt", 0o666), ("private.txt", 0o600)):
            path = os.path.join(self.outside, name)
            with open(path, "wb") as f:
                f.write(OUTSIDE_TEXT)
            os.chmod(path, mode)
        self.board.mkdir("screens")
        self.board.mkdir("bbs")
        self.board.ini(ini_lines(SEQUENCE="0", LAST="0"))
        self.board.dat([default_record(count=2), christmas()])
        self.board.zip("screens/HOLIDAY.ZIP", {"DEFAULT.ANS": b"default\r\n",
                                               "XMAS.ANS": XMAS_ANSI})
        self.board.write("bbs/WELCOME.ANS", "old welcome")

    def plant(self, name, leads_to):
        path = self.board.path(name)
        if os.path.lexists(path):
            os.unlink(path)
        os.symlink(leads_to, path)

    def check_board_owned(self):
        for name, (_kind, _content, _mode, uid, gid) in tree(self.board.dir).items():
            self.assertEqual((NOBODY, NOGROUP), (uid, gid), name)

    # (where the link stands, where it leads, the exit status)
    CASES = [
        ("bbs/WELCOME.ANS", "open.txt", 0),
        ("bbs/WELCOME.ANS", "private.txt", 0),
        ("bbs/WELCOME.ANS", "made.txt", 0),
        ("bbs/WELCOME.ASC", "open.txt", 0),
        ("bbs/WELCOME.ASC", "private.txt", 0),
        ("bbs/WELCOME.ASC", "made.txt", 0),
        ("bbs/NEWS.ANS", "open.txt", 0),
        ("bbs/NEWS.ASC", "made.txt", 0),
        # The unpacked copy and its companion: a link that leads out of the
        # board is never read, one that leads nowhere is replaced.
        ("screens/XMAS.ANS", "open.txt", 64),
        ("screens/XMAS.ANS", "private.txt", 64),
        ("screens/XMAS.ANS", "made.txt", 0),
        ("screens/XMAS.ASC", "open.txt", 64),
        ("screens/XMAS.ASC", "made.txt", 0),
        ("bbs/.feston-aaaaaa.tmp", "open.txt", 0),
        ("screens/.feston-aaaaaa.tmp", "made.txt", 0),
        # A settings file the owner may not read, or that is not there.
        ("FESTON.INI", "private.txt", 75),
        ("FESTON.INI", "made.txt", 255),
    ]

    def test_planted_links_change_nothing_outside(self):
        for name, leads_to, status in self.CASES:
            with self.subTest(link=name, leads_to=leads_to):
                self.setUp()
                self.plant(name, os.path.join(self.outside, leads_to))
                self.board.give_to_owner()
                outside_before = tree(self.outside)

                result = self.board.run(date="2026-12-25")

                self.assertEqual(outside_before, tree(self.outside), result)
                self.assertEqual(status, result.status, result)
                self.check_board_owned()
                if status == 0 and name.startswith("bbs/WELCOME"):
                    # The link was replaced by the new screen.
                    self.assertFalse(os.path.islink(self.board.path(name)))
                    self.assertTrue(os.path.isfile(self.board.path(name)))

    def test_a_failure_as_the_owner_names_the_owner(self):
        # Root could write the directory; its owner cannot, and the line
        # says whose rights decided.
        self.board.give_to_owner()
        os.chmod(self.board.path("bbs"), 0o555)
        self.addCleanup(os.chmod, self.board.path("bbs"), 0o755)
        try:
            owner = pwd.getpwuid(NOBODY).pw_name
        except KeyError:
            owner = "uid %d" % NOBODY

        result = self.board.run(date="2026-12-25")

        self.assertEqual(75, result.status, result)
        self.assertEqual(("feston: %s/: read-only directory (running as %s, the board's owner)\n"
                          % (self.board.path("bbs"), owner)).encode(), result.err)
        self.assertEqual(b"old welcome", self.board.read("bbs/WELCOME.ANS"))

    def test_a_link_inside_the_board_is_read(self):
        self.board.write("screens/XMAS.ANS.real", XMAS_ANSI)
        self.plant("screens/XMAS.ANS", "XMAS.ANS.real")
        self.board.give_to_owner()

        result = self.board.run(date="2026-12-25")

        self.assertEqual(0, result.status, result)
        self.assertEqual(XMAS_ANSI, self.board.read("bbs/WELCOME.ANS"))
        self.check_board_owned()

    def test_a_linked_settings_file_rotates_through_its_link(self):
        shared = os.path.join(self.outside, "shared")
        os.mkdir(shared)
        shared_ini = os.path.join(shared, "FESTON.INI")
        shutil.move(self.board.path("FESTON.INI"), shared_ini)
        with open(shared_ini, "wb") as f:
            f.write("".join(line + "\r\n" for line in ini_lines(SEQUENCE="2", LAST="0")).encode())
        os.chmod(shared_ini, 0o640)
        os.chown(shared, NOBODY, NOGROUP)
        os.chown(shared_ini, NOBODY, NOGROUP)
        self.plant("FESTON.INI", os.path.relpath(shared_ini, self.board.dir))
        self.board.dat([default_record(count=3), christmas(), record("Pool", "P1.ASC", 4)])
        self.board.zip("screens/HOLIDAY.ZIP", {"DEFAULT.ANS": b"default\r\n",
                                               "XMAS.ANS": XMAS_ANSI, "P1.ASC": b"pool\r\n"})
        self.board.give_to_owner()

        result = self.board.run(date="2026-07-01")

        self.assertEqual(0, result.status, result)
        self.assertTrue(os.path.islink(self.board.path("FESTON.INI")))
        with open(shared_ini, "rb") as f:
            self.assertIn(b"LAST= 1\r\n", f.read())
        info = os.stat(shared_ini)
        self.assertEqual((0o640, NOBODY, NOGROUP),
                         (stat.S_IMODE(info.st_mode), info.st_uid, info.st_gid))
        self.assertEqual(["FESTON.INI"], os.listdir(shared))


def root_group_is_private():
    """Whether the root group has no member listed but root."""
    try:
        return all(member == "root" for member in grp.getgrgid(0).gr_mem)
    except KeyError:
        return False


@unittest.skipUnless(os.geteuid() == 0, "needs root, to run as root")
class RootsBoardTest(unittest.TestCase):
    """A board that root owns, some of whose files another user owns or may
    write: a run started by root must not act on them."""

    def setUp(self):
        self.board = SharedBoard()
        self.addCleanup(self.board.cleanup)
        # Where another user's settings would have root write: a directory
        # only root may enter.
        self.outside = shared_temp_dir("feston-root-only-")
        self.addCleanup(shutil.rmtree, self.outside, True)
        os.chmod(self.outside, 0o700)
        self.board.mkdir("screens")
        self.board.mkdir("bbs")
        self.board.ini(ini_lines(SEQUENCE="0", LAST="0", TARGETFILE2=""))
        self.board.dat([default_record(count=2), christmas()])
        self.board.zip("screens/HOLIDAY.ZIP", {"DEFAULT.ANS": b"default\r\n",
                                               "XMAS.ANS": XMAS_ANSI})
        self.board.write("bbs/WELCOME.ANS", "old welcome")

    def given_to_another_user(self, name):
        os.chown(self.board.path(name), NOBODY, NOGROUP)

    def writable_by_all(self, name):
        os.chmod(self.board.path(name), 0o666)

    def settings_of_another_user(self, name):
        """Another user's FESTON.INI, whose TARGETPATH is root's own place."""
        self.board.ini(ini_lines(SEQUENCE="0", LAST="0", TARGETFILE2="", TARGETPATH=self.outside))
        self.given_to_another_user(name)

    def loose_screen_of_another_user(self, name):
        os.remove(self.board.path("screens/HOLIDAY.ZIP"))
        self.board.ini(ini_lines(SEQUENCE="0", LAST="0", TARGETFILE2="", ARCHIVE=""))
        self.board.write(name, XMAS_ANSI)
        self.given_to_another_user(name)

    def group_of_another_user(self, name):
        os.chown(self.board.path(name), 0, NOGROUP)
        os.chmod(self.board.path(name), 0o664)

    def loose_screen_writable_by_all(self, name):
        self.loose_screen_of_another_user(name)
        os.chown(self.board.path(name), 0, 0)
        self.writable_by_all(name)

    def directory_for_all(self, name):
        os.chmod(self.board.path(name), 0o777)

    try:
        OTHER = "%s (uid %d)" % (pwd.getpwuid(NOBODY).pw_name, NOBODY)
    except KeyError:
        OTHER = "uid %d" % NOBODY
    RULE = "; started by root, feston uses only what belongs to root and no other user can write"
    BANNER_ROWS = 6

    # (what is done to which file, the line on standard error after its
    # path, whether the run gets past the banner)
    CASES = [
        (settings_of_another_user, "FESTON.INI",
         "belongs to %s, mode 0644" % OTHER + RULE, False),
        (given_to_another_user, "FESTON.DAT", "belongs to %s, mode 0644" % OTHER + RULE, False),
        (writable_by_all, "FESTON.DAT",
         "mode 0666 lets other users write it (it belongs to root (uid 0), group 0)" + RULE,
         False),
        (given_to_another_user, "screens", "belongs to %s, mode 0755" % OTHER + RULE, False),
        (directory_for_all, "bbs",
         "mode 0777 lets other users write it (it belongs to root (uid 0), group 0)" + RULE,
         False),
        (given_to_another_user, "screens/HOLIDAY.ZIP",
         "belongs to %s, mode 0644" % OTHER + RULE, True),
        (loose_screen_of_another_user, "screens/XMAS.ANS",
         "belongs to %s, mode 0644" % OTHER + RULE, True),
        (writable_by_all, "FESTON.INI",
         "mode 0666 lets other users write it (it belongs to root (uid 0), group 0)" + RULE,
         False),
        (group_of_another_user, "FESTON.DAT",
         "mode 0664 lets other users write it (it belongs to root (uid 0), group %d)" % NOGROUP
         + RULE, False),
        (directory_for_all, "screens",
         "mode 0777 lets other users write it (it belongs to root (uid 0), group 0)" + RULE,
         False),
        (writable_by_all, "screens/HOLIDAY.ZIP",
         "mode 0666 lets other users write it (it belongs to root (uid 0), group 0)" + RULE,
         True),
        (loose_screen_writable_by_all, "screens/XMAS.ANS",
         "mode 0666 lets other users write it (it belongs to root (uid 0), group 0)" + RULE,
         True),
    ]

    def test_files_another_user_controls_are_refused_before_anything_changes(self):
        for change, name, line, past_banner in self.CASES:
            with self.subTest(change=change.__name__, name=name):
                self.setUp()
                change(self, name)
                before = tree(self.board.dir)
                outside_before = tree(self.outside)

                result = self.board.run(date="2026-12-25")

                self.assertEqual(75, result.status, result)
                shown = self.board.path(name) + ("/" if os.path.isdir(self.board.path(name))
                                                 else "")
                self.assertEqual(("feston: %s: %s\n" % (shown, line)).encode(), result.err)
                lines = result.text.rstrip("\n").split("\n")
                self.assertEqual(1, [line[:9] for line in lines].count("Error!!!!"), result)
                self.assertEqual(past_banner, len(lines) > self.BANNER_ROWS, result)
                self.assertEqual(before, tree(self.board.dir))
                self.assertEqual(outside_before, tree(self.outside))

    @unittest.skipUnless(root_group_is_private(), "the root group has members besides root")
    def test_a_file_of_the_root_group_alone_may_be_group_writable(self):
        os.chmod(self.board.path("FESTON.DAT"), 0o664)
        result = self.board.run(date="2026-12-25")
        self.assertEqual(0, result.status, result)
        self.assertEqual(XMAS_ANSI, self.board.read("bbs/WELCOME.ANS"))

    def test_an_owner_without_an_account_gets_no_root_group(self):
        # The board directory's group is root's; a database only the root
        # group may read is out of reach of the owner's run, which is no
        # member of it.
        owner = 4242
        try:
            pwd.getpwuid(owner)
            self.skipTest("uid %d has an account here" % owner)
        except KeyError:
            pass
        os.chown(self.board.dir, owner, 0)
        os.chown(self.board.path("bbs"), owner, 0)
        os.chown(self.board.path("bbs/WELCOME.ANS"), owner, 0)
        os.chmod(self.board.path("FESTON.DAT"), 0o640)

        refused = self.board.run(date="2026-12-25")

        self.assertEqual(75, refused.status, refused)
        self.assertEqual(("feston: %s: permission denied (running as uid %d, the board's "
                          "owner)\n" % (self.board.path("FESTON.DAT"), owner)).encode(),
                         refused.err)
        self.assertEqual(b"old welcome", self.board.read("bbs/WELCOME.ANS"))
        # Readable by others, the database is the owner's run's to read.
        os.chmod(self.board.path("FESTON.DAT"), 0o644)
        result = self.board.run(date="2026-12-25")
        self.assertEqual(0, result.status, result)
        self.assertEqual(XMAS_ANSI, self.board.read("bbs/WELCOME.ANS"))
        self.assertEqual((owner, 65534), (os.stat(self.board.path("bbs/WELCOME.ANS")).st_uid,
                                          os.stat(self.board.path("bbs/WELCOME.ANS")).st_gid))


class PackTest(unittest.TestCase):
    def test_pack_takes_no_fixed_temporary_name(self):
        # A link where a fixed temporary name (the archive's name and .tmp)
        # would be is someone else's: it is neither written through nor
        # removed.
        top = shared_temp_dir("feston-pack-")
        self.addCleanup(shutil.rmtree, top, True)
        victim = os.path.join(top, "victim.txt")
        with open(victim, "wb") as f:
            f.write(OUTSIDE_TEXT)
        screen = os.path.join(top, "XMAS.ANS")
        with open(screen, "wb") as f:
            f.write(XMAS_ANSI)
        archive = os.path.join(top, "HOLIDAY.ZIP")
        os.symlink(victim, archive + ".tmp")

        completed = check_run(subprocess.run(
            dated("2026-12-25",
                  [os.path.join(FESTON_BUILD, "feston-dat"), "pack", archive, screen]),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=program_env(), timeout=60))

        self.assertEqual(0, completed.returncode, completed)
        with open(victim, "rb") as f:
            self.assertEqual(OUTSIDE_TEXT, f.read())
        with zipfile.ZipFile(archive) as z:
            self.assertEqual(XMAS_ANSI, z.read("XMAS.ANS"))
        self.assertEqual(victim, os.readlink(archive + ".tmp"))
        self.assertEqual(sorted(["HOLIDAY.ZIP", "HOLIDAY.ZIP.tmp", "XMAS.ANS", "victim.txt"]),
                         sorted(os.listdir(top)))


if __name__ == "__main__":
    unittest.main()

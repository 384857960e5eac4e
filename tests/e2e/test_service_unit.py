"""The command line of feston@.service, as the build writes the unit, run by
root on a board whose owner has an account and on one whose owner is a bare
uid: feston runs as the owner, with the account's group or else the
directory's, and what it installs belongs to the board.
"""

import grp
import os
import pwd
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from board import (FESTON_BIN, FESTON_BUILD, Board, check_run, dated, program_env,  # noqa: E402
                   record, shared_program, shared_temp_dir, uid_without_account, with_count)

UNIT = os.path.join(FESTON_BUILD, "packaging", "feston@.service")


def service_command(program):
    """The shell command of the unit's ExecStart, as systemd hands it to
    /bin/sh, with `program` (a list of words) for feston."""
    with open(UNIT) as f:
        line = next(line for line in f if line.startswith("ExecStart="))
    match = re.match(r"^ExecStart=/bin/sh -c '(.*)'$", line.rstrip("\n"))
    if not match:
        raise AssertionError("unexpected ExecStart: " + line)
    command = match.group(1).replace("$$", "$").replace("%%", "%")
    installed = re.search(r"--init-groups ([^\s;]+)", command).group(1)
    return command.replace(installed, " ".join("'%s'" % word for word in program))


class SharedBoard(Board):
    """A board in a directory that every user can reach."""

    def __init__(self):
        self.dir = shared_temp_dir("feston-service-")


@unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv"),
                     "needs root and setpriv, to run the service as root")
class ServiceCommandTest(unittest.TestCase):
    def setUp(self):
        if not os.path.exists(UNIT):
            self.skipTest("the build wrote no unit")
        self.board = SharedBoard()
        self.addCleanup(self.board.cleanup)
        self.board.ini(["BBS=Test board", "TARGETFILE1=WELCOME", "TARGETFILE2=", "TARGETFILE3=",
                        "SOURCEPATH=screens", "TARGETPATH=bbs", "SEQUENCE=0", "LAST=0",
                        "ARCHIVE=", "ANSI=ans", "ASCII=asc", "", ""])
        self.board.write("screens/WELCOME.ASC", "Welcome\r\n")
        self.board.mkdir("bbs")
        self.board.dat([with_count(record("Welcome", "WELCOME.ASC", 4), 1)])

    def run_as_owner(self, uid, gid):
        for root, dirs, files in os.walk(self.board.dir):
            for name in [root] + [os.path.join(root, f) for f in dirs + files]:
                os.chown(name, uid, gid)
        program = dated("2026-06-02", [shared_program(FESTON_BIN)])
        env = program_env(dict(os.environ, TZ="UTC"))
        # The shell and setpriv run as systemd starts them, with no fake
        # clock that the owner could not open; feston's run is dated.
        env.pop("LD_PRELOAD", None)
        return check_run(subprocess.run(["/bin/sh", "-c", service_command(program)],
                                        cwd=self.board.dir, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, timeout=60))

    def test_the_owner_with_an_account_or_a_bare_uid(self):
        nobody = pwd.getpwnam("nobody")
        bare = uid_without_account()
        # The directory's group, which is not the account's for nobody.
        group = grp.getgrnam("root").gr_gid
        cases = (("an account", nobody.pw_uid, group, nobody.pw_gid),
                 ("a bare uid", bare, bare, bare))
        for why, uid, dir_gid, file_gid in cases:
            with self.subTest(why):
                done = self.run_as_owner(uid, dir_gid)
                self.assertEqual(0, done.returncode, done.stderr.decode(errors="replace"))
                installed = os.stat(self.board.path("bbs", "WELCOME.asc"))
                self.assertEqual((uid, file_gid), (installed.st_uid, installed.st_gid))
                os.remove(self.board.path("bbs", "WELCOME.asc"))


if __name__ == "__main__":
    unittest.main()

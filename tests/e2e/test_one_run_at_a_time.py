"""Runs that overlap, runs killed part-way and the durability of replaced
files, with the real binary on a rotating board that unpacks its screens from
an archive: so each swap writes in the board's directory (FESTON.INI) and in
TARGETPATH, and only reads SOURCEPATH."""

import fcntl
import glob
import os
import random
import re
import shutil
import signal
import subprocess
import time
import unittest

from board import (FESTON_BIN, BoardTest, check_run, dated, libfaketime, program_env, record,
                   with_count)

PLAIN_DAY = "2026-07-01"
POOL_SIZE = 45
TEMPORARY = re.compile(r"^\.feston-[a-z0-9]+\.tmp$")


def pool_screen(number):
    return b"pool screen %d\r\n" % number


def ini_text(last):
    lines = ["BBS=Busy Board", "TARGETFILE1=WELCOME", "TARGETFILE2=", "TARGETFILE3=",
             "SOURCEPATH=screens", "TARGETPATH=bbs", "SEQUENCE=2", "LAST=%s" % last,
             "ARCHIVE=POOL.ZIP", "ANSI=ans", "ASCII=asc", "; remark", ""]
    return "".join(line + "\r\n" for line in lines).encode()


class BusyBoard(BoardTest):
    def setUp(self):
        super().setUp()
        if libfaketime() is None:
            self.skipTest("libfaketime is not installed (scripts/install-deps.sh)")
        self.board.write("FESTON.INI", ini_text("1"))
        self.board.dat([with_count(record("Default", "P1.ASC", 0), POOL_SIZE + 1)] +
                       [record("Pool %d" % n, "P%d.ASC" % n, 4) for n in range(1, POOL_SIZE + 1)])
        self.board.zip("screens/POOL.ZIP", {"P%d.ASC" % n: pool_screen(n)
                                            for n in range(1, POOL_SIZE + 1)})
        self.board.write("bbs/WELCOME.asc", b"old plain screen\r\n")
        self.board.write("bbs/WELCOME.ans", b"old colour screen\r\n")
        self.archive = self.board.read("screens/POOL.ZIP")

    def start(self, *args, env=None):
        full_env = program_env()
        full_env["TZ"] = "UTC"
        full_env.pop("FESTON_PRINTER", None)
        full_env.update(env or {})
        return subprocess.Popen(dated(PLAIN_DAY, [FESTON_BIN] + list(args)), cwd=self.board.dir,
                                env=full_env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)

    def finish(self, process, timeout=120):
        out, err = process.communicate(timeout=timeout)
        check_run(subprocess.CompletedProcess(process.args, process.returncode, out, err))
        return process.returncode, out, err

    def temporaries(self):
        return [os.path.relpath(path, self.board.dir)
                for path in glob.glob(self.board.path("**", ".feston-*.tmp"), recursive=True)
                + glob.glob(self.board.path(".feston-*.tmp"))]

    def hold_lock(self):
        """Takes the board's lock as another run would; returns the descriptor."""
        fd = os.open(self.board.dir, os.O_RDONLY | os.O_DIRECTORY)
        self.addCleanup(os.close, fd)
        fcntl.flock(fd, fcntl.LOCK_EX)
        return fd

    def test_forty_runs_at_once_each_rotate_once(self):
        runs = [self.start() for _ in range(40)]
        results = [self.finish(run) for run in runs]
        for status, out, err in results:
            self.assertEqual(0, status, (out, err))
        self.assertEqual(ini_text(" 41"), self.board.read("FESTON.INI"))
        self.assertEqual(pool_screen(41), self.board.read("bbs/WELCOME.asc"))
        self.assertEqual(["POOL.ZIP"], self.board.listing("screens"))
        self.assertEqual([], self.temporaries())

    def test_a_run_that_cannot_get_the_lock_in_time_ends_with_70(self):
        self.hold_lock()
        before = {name: self.board.read(name) for name in self.board.listing()}
        started = time.monotonic()
        status, out, err = self.finish(self.start(env={"FESTON_LOCK_WAIT": "1"}))
        self.assertGreaterEqual(time.monotonic() - started, 1.0)
        self.assertEqual(70, status, (out, err))
        self.assertIn(b"Error!!!!", out)
        self.assertIn(b"held this board for 1 second; giving up", err)
        self.assertIn(self.board.dir.encode(), err)
        self.assertEqual(before, {name: self.board.read(name) for name in self.board.listing()})

    def test_a_listing_takes_no_lock(self):
        self.hold_lock()
        # A listing that waited for the lock would end with 70.
        status, out, err = self.finish(self.start("-LIST", env={"FESTON_LOCK_WAIT": "1"}))
        self.assertEqual(0, status, (out, err))
        self.assertIn(b"Holiday Name", out)

    def test_a_second_run_waits_for_the_first(self):
        fd = self.hold_lock()
        process = self.start()
        time.sleep(1.5)
        self.assertIsNone(process.poll(), "the run did not wait for the lock")
        fcntl.flock(fd, fcntl.LOCK_UN)
        status, out, err = self.finish(process)
        self.assertEqual(0, status, (out, err))
        self.assertIn(b"waiting for another run", err)
        self.assertEqual(ini_text(" 2"), self.board.read("FESTON.INI"))

    def assert_whole(self, last):
        """Every file a killed run may have written is whole: FESTON.INI is
        the old text or the next; the target is gone or a whole screen; an
        unpacked copy is a whole screen (or empty). Returns LAST= as it now stands."""
        ini = self.board.read("FESTON.INI")
        following = last % POOL_SIZE + 1
        self.assertIn(ini, (ini_text(" %d" % last), ini_text(" %d" % following)))
        # The existence probe creates an empty file for a moment before it
        # removes it again; an empty file counts as absent everywhere.
        screens = [pool_screen(n) for n in range(1, POOL_SIZE + 1)] + [b""]
        for name in self.board.listing("bbs"):
            if TEMPORARY.match(name):
                continue
            data = self.board.read("bbs/" + name)
            if not data:
                continue
            if name == "WELCOME.ans":
                # The old colour screen, until the first run deleted it.
                self.assertEqual(b"old colour screen\r\n", data)
            else:
                self.assertEqual("WELCOME.asc", name)
                self.assertIn(data, screens + [b"old plain screen\r\n"])
        for name in self.board.listing("screens"):
            if name == "POOL.ZIP":
                self.assertEqual(self.archive, self.board.read("screens/POOL.ZIP"))
            elif not TEMPORARY.match(name):
                self.assertIn(self.board.read("screens/" + name), screens, name)
        return following if ini == ini_text(" %d" % following) else last

    def test_runs_killed_anywhere_leave_nothing_torn_and_the_next_run_cleans_up(self):
        # How long a whole run takes here, so that the kills spread over it.
        started = time.monotonic()
        self.assertEqual(0, self.finish(self.start())[0])
        duration = time.monotonic() - started
        last = 2
        rotated = 0
        rng = random.Random(1234)
        for _ in range(300):
            process = self.start()
            time.sleep(rng.uniform(0, duration * 1.2))
            process.send_signal(signal.SIGKILL)
            process.communicate()
            now = self.assert_whole(last)
            rotated += now != last
            last = now
        # Some kills came before the rewrite of LAST=, some after it.
        self.assertGreater(rotated, 0)
        self.assertLess(rotated, 300)
        # Leftovers from a killed run, in each directory the run writes, are
        # removed by the next run; one that a run of another board still
        # writes (it holds its lock) is left alone.
        for place in ("", "screens", "bbs"):
            self.board.write(os.path.join(place, ".feston-k1ll3d.tmp"), b"half a scr")
        live = self.board.write("screens/.feston-l1ve.tmp", b"being written")
        live_fd = os.open(live, os.O_RDONLY)
        self.addCleanup(os.close, live_fd)
        fcntl.flock(live_fd, fcntl.LOCK_EX)

        status, out, err = self.finish(self.start())

        self.assertEqual(0, status, (out, err))
        self.assertEqual([os.path.join("screens", ".feston-l1ve.tmp")], self.temporaries())
        following = last % POOL_SIZE + 1
        self.assertEqual(ini_text(" %d" % following), self.board.read("FESTON.INI"))
        # A run killed inside the probe of WELCOME.ans may have left the empty
        # file the probe makes for a moment: it counts as absent, and later
        # runs leave it, as they leave any file they did not make.
        self.assertIn(self.board.listing("bbs"), (["WELCOME.asc"], ["WELCOME.ans", "WELCOME.asc"]))
        if self.board.exists("bbs/WELCOME.ans"):
            self.assertEqual(b"", self.board.read("bbs/WELCOME.ans"))
        self.assertEqual(pool_screen(following), self.board.read("bbs/WELCOME.asc"))
        # Copies that killed runs unpacked for other days stay (whole) until
        # a run unpacks the same screen again.
        self.assert_whole(following)
        self.assertNotIn("P%d.ASC" % following, self.board.listing("screens"))

    def test_replaced_files_reach_the_disk_before_and_after_their_rename(self):
        if shutil.which("strace") is None:
            self.skipTest("strace is not installed (scripts/install-deps.sh installs it)")
        log = self.board.path("..", os.path.basename(self.board.dir) + ".strace")
        self.addCleanup(lambda: os.path.exists(log) and os.remove(log))
        env = program_env()
        env["TZ"] = "UTC"
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        command = ["strace", "-f", "-qq", "-y", "-o", log,
                   "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                   "-E", "LD_PRELOAD=" + libfaketime(), "-E", "FAKETIME=@%s 12:00:00" % PLAIN_DAY,
                   os.path.abspath(FESTON_BIN)]
        completed = check_run(subprocess.run(command, cwd=self.board.dir, env=env,
                                             stdout=subprocess.PIPE, stderr=subprocess.PIPE))
        if completed.returncode != 0 and b"ptrace" in completed.stderr:
            self.skipTest("tracing is not permitted here")
        self.assertEqual(0, completed.returncode, completed.stderr)
        with open(log) as f:
            calls = [re.sub(r"^\d+\s+", "", line) for line in f.read().splitlines()]
        top = os.path.realpath(self.board.dir)

        def synced(call):
            found = re.match(r'f(?:data)?sync\(\d+<([^>]*)>\) += 0', call)
            return found.group(1) if found else None

        def renamed(call):
            """(the directory, the temporary's name, the name it goes to)."""
            found = re.match(r'renameat2?\(\d+<([^>]*)>, "([^"]*)", \d+<([^>]*)>, "([^"]*)"', call)
            self.assertIsNotNone(found, call)
            self.assertEqual(found.group(1), found.group(3), call)
            return found.group(1), found.group(2), found.group(4)

        syncs = [synced(call) for call in calls]
        renames = [i for i, call in enumerate(calls) if call.startswith("rename")]
        # FESTON.INI and the installed screen move in (the screen was
        # unpacked into memory: SOURCEPATH is only read); the old colour
        # screen, which today's plain one does not replace, is set aside in
        # the same commit, to go once the commit is done.
        moved_in = [i for i in renames if TEMPORARY.match(renamed(calls[i])[1])]
        set_aside = [i for i in renames if TEMPORARY.match(renamed(calls[i])[2])]
        self.assertEqual(2, len(moved_in), "\n".join(calls))
        self.assertEqual(1, len(set_aside), "\n".join(calls))
        for i in renames:
            self.assertTrue(calls[i].rstrip().endswith("= 0"), calls[i])
            directory, source, target = renamed(calls[i])
            self.assertTrue(directory.startswith(top), calls[i])
            # The new file reached the disk before its name changed, and the
            # name before the run went on.
            if i in moved_in:
                self.assertIn(os.path.join(directory, source), syncs[:i],
                              "no fsync of the file before\n" + "\n".join(calls))
            self.assertIn(directory, syncs[i + 1:],
                          "no fsync of the directory after\n" + "\n".join(calls))
        # One fsync a file written (the two, and the journal of the commit
        # of two names) and one a directory at the end of each commit, no
        # more; the board directory once more for the journal's name, which
        # must be on the disk before the commit's first name changes.
        written = [path for path in syncs if path]
        journal = [i for i, call in enumerate(calls) if call.startswith("fsync(") and
                   (synced(call) or "").endswith("/.feston-journal")]
        self.assertEqual(1, len(journal), "\n".join(calls))
        self.assertEqual(top, synced(calls[journal[0] + 1]), "\n".join(calls))
        self.assertLess(journal[0] + 1, min(set_aside + moved_in[1:]), "\n".join(calls))
        self.assertEqual(6, len(written), "\n".join(calls))
        self.assertEqual(5, len(set(written)), "\n".join(calls))
        self.assertFalse(os.path.exists(self.board.path(".feston-journal")))

if __name__ == "__main__":
    unittest.main()

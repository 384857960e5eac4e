"""End-to-end tests of the commit of the day's screens, all or nothing: a
failure injected at each rename, sync, removal, new file and write of a run
(strace's fault injection), and a run killed at each of its system calls,
leave every screen whole, the old one or the new; a commit killed half way
is put back by the next run; a caller who opens a screen never finds it
missing; and two boards that share SOURCEPATH and TARGETPATH run side by
side. Root is not needed; without strace or libfaketime the tests skip."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from board import (FESTON_BIN, Board, check_run, libfaketime, program_env, record, with_count)

CHRISTMAS = "2026-12-25"
EVE = "2026-12-24"
TEMPORARY = re.compile(r"^\.feston-[a-z0-9]+\.tmp$")
JOURNAL = ".feston-journal"
SANITIZED = os.environ.get("FESTON_SANITIZE") in ("1", "ON", "TRUE", "true", "on")

OLD = {"WELCOME.ANS": b"old welcome\r\n", "WELCOME.ASC": b"old plain welcome\r\n",
       "NEWS.ANS": b"old news\r\n", "NEWS.ASC": b"old plain news\r\n",
       "BULLETIN.ANS": b"old bulletin\r\n"}
SCREENS = {"XMAS.ANS": b"\x1b[31mMerry Christmas\r\n", "XMAS.ASC": b"Merry Christmas\r\n",
           "EVE.ANS": b"\x1b[32mChristmas Eve\r\n", "EVE.ASC": b"Christmas Eve\r\n"}
# Christmas: two holidays for three targets. Both screens and their plain
# variants come from the archive, and the third target loses its old file.
NEW = {"WELCOME.ANS": SCREENS["XMAS.ANS"], "WELCOME.ASC": SCREENS["XMAS.ASC"],
       "NEWS.ANS": SCREENS["EVE.ANS"], "NEWS.ASC": SCREENS["EVE.ASC"]}
# The calls that the sanitizers make for themselves, and that change no file.
NOT_THE_BOARDS = {"mmap", "munmap", "mprotect", "madvise", "brk", "pipe2", "sched_yield",
                  "prctl", "rt_sigprocmask", "rt_sigaction", "sigaltstack", "getpid", "gettid",
                  "wait4", "clone", "clone3", "futex", "exit_group", "getrusage", "sysinfo"}


def ini_text(target_path="bbs", source_path="screens", targets=("WELCOME", "NEWS", "BULLETIN")):
    lines = ["BBS=Board of Many Screens"]
    lines += ["TARGETFILE%d=%s" % (i + 1, name) for i, name in enumerate(targets)]
    lines += ["TARGETFILE%d=" % (i + 1) for i in range(len(targets), 3)]
    lines += ["SOURCEPATH=" + source_path, "TARGETPATH=" + target_path, "SEQUENCE=0", "LAST=0",
              "ARCHIVE=HOLIDAY.ZIP", "ANSI=ANS", "ASCII=ASC", "; thirteen lines", ""]
    return "".join(line + "\r\n" for line in lines).encode()


def database():
    return b"".join([
        with_count(record("Default", "XMAS.ANS", 0), 3),
        record("Christmas", "XMAS.ANS", 1, month=12, day_or_weekday=25),
        record("Christmas Eve", "EVE.ANS", 1, month=12, day_or_weekday=25),
    ])


def strace_or_skip(test):
    if shutil.which("strace") is None:
        test.skipTest("strace is not installed (scripts/install-deps.sh installs it)")
    if libfaketime() is None:
        test.skipTest("libfaketime is not installed (scripts/install-deps.sh)")


class CommitBoard(Board):
    def __init__(self):
        super().__init__()
        self.write("FESTON.INI", ini_text())
        self.write("FESTON.DAT", database())
        self.zip("screens/HOLIDAY.ZIP", SCREENS)
        for name, data in OLD.items():
            self.write("bbs/" + name, data)

    def screens(self):
        """{name: bytes} of TARGETPATH, without temporaries."""
        return {name: self.read("bbs/" + name) for name in os.listdir(self.path("bbs"))
                if not TEMPORARY.match(name)}

    def temporaries(self):
        return [os.path.join(root, name) for root, _dirs, files in os.walk(self.dir)
                for name in files if TEMPORARY.match(name)]


class CommitTest(unittest.TestCase):
    def setUp(self):
        strace_or_skip(self)
        self.board = CommitBoard()
        self.addCleanup(self.board.cleanup)
        self.settings = self.board.read("FESTON.INI")

    def traced(self, board, strace_words, date=CHRISTMAS):
        """Runs feston on `board` under strace with `strace_words`; returns
        the completed process (a run killed by a signal has a negative status
        or 128 and the signal)."""
        env = program_env()
        env["TZ"] = "UTC"
        # LeakSanitizer cannot work under ptrace.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        command = (["strace", "-f", "-qq"] + strace_words +
                   ["-E", "LD_PRELOAD=" + libfaketime(), "-E", "FAKETIME=@%s 12:00:00" % date,
                    os.path.abspath(FESTON_BIN)])
        completed = subprocess.run(command, cwd=board.dir, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        if completed.returncode != 0 and b"ptrace" in completed.stderr:
            self.skipTest("tracing is not permitted here")
        return completed

    def calls(self):
        """The system calls of a good run on a copy of the board, in order,
        from the run's first look at the board: (name, its count so far,
        the line)."""
        copy = CommitBoard()
        self.addCleanup(copy.cleanup)
        log = os.path.join(copy.dir, "..", os.path.basename(copy.dir) + ".strace")
        self.addCleanup(lambda: os.path.exists(log) and os.remove(log))
        completed = self.traced(copy, ["-y", "-o", log])
        self.assertEqual(0, completed.returncode, completed.stderr)
        with open(log) as f:
            # The copy's directory reads {board}, whichever board runs next.
            lines = [re.sub(r"^\d+\s+", "", line).replace(os.path.realpath(copy.dir), "{board}")
                     for line in f.read().splitlines()]
        counts = {}
        found = []
        started = False
        for line in lines:
            name = re.match(r"([a-z0-9_]+)\(", line)
            if name is None:
                continue
            name = name.group(1)
            counts[name] = counts.get(name, 0) + 1
            # -y shows each descriptor's path: AT_FDCWD</the/board>.
            started = started or re.match(r'openat\(AT_FDCWD(<[^>]*>)?, "\.", ', line)
            if started:
                found.append((name, counts[name], line))
        self.assertTrue(found, "the run never opened the board")
        return found

    def assert_whole(self, board):
        """Every screen is whole, the old one or the new: none missing, none
        torn; the third target's old file stays or goes. Returns whether the
        board holds the old set or the new set."""
        screens = board.screens()
        for name, data in screens.items():
            self.assertIn(data, (OLD.get(name), NEW.get(name)), name)
        for name in NEW:
            self.assertIn(name, screens, "a screen went missing")
        self.assertEqual(self.settings, board.read("FESTON.INI"))
        if screens == OLD:
            return "old"
        return "new" if screens == NEW else "mixed"

    def run_without_archive(self, board):
        """Runs feston on `board` with its archive away, a run that fails
        (248) before it installs anything, and returns the screens it
        leaves; it has removed any journal. The board stays where it is:
        the journal knows the new files by their inodes, which a copy
        would change."""
        archive = board.path("screens", "HOLIDAY.ZIP")
        away = board.path("HOLIDAY.ZIP.away")
        os.rename(archive, away)
        try:
            failed = board.run(date=CHRISTMAS)
        finally:
            os.rename(away, archive)
        self.assertEqual(248, failed.status, failed)
        self.assertFalse(os.path.exists(board.path(JOURNAL)))
        return board.screens()

    def assert_next_run_ends_well(self, board):
        result = board.run(date=CHRISTMAS)
        self.assertEqual(0, result.status, result)
        self.assertEqual(NEW, board.screens())
        self.assertEqual([], board.temporaries())
        self.assertFalse(os.path.exists(board.path(JOURNAL)))

    def test_a_failure_at_any_step_of_the_commit_leaves_the_old_screens(self):
        calls = self.calls()
        # (the call, the error injected): each rename, sync and removal
        # fails with EIO in its turn, each new file and each write of one
        # with ENOSPC.
        faults = []
        for name, count, line in calls:
            if name in ("renameat", "renameat2", "fsync", "fdatasync", "unlinkat"):
                faults.append((name, count, "EIO"))
            elif name == "write" and "<{board}/" in line:
                faults.append((name, count, "ENOSPC"))
            elif name == "openat" and "O_CREAT" in line:
                faults.append((name, count, "ENOSPC"))
        self.assertLessEqual({"renameat2", "fsync", "write", "unlinkat", "openat"},
                             {name for name, _count, _error in faults},
                             "\n".join(line for _name, _count, line in calls))
        for name, count, error in faults:
            with self.subTest(call=name, count=count, error=error):
                board = CommitBoard()
                self.addCleanup(board.cleanup)
                completed = self.traced(board, [
                    "-o", "/dev/null", "-e", "trace=" + name,
                    "-e", "inject=%s:error=%s:when=%d" % (name, error, count)])
                check_run(completed)
                state = self.assert_whole(board)
                # A failed run puts every old screen back; a run that goes on
                # (a journal that could not be synced is only a journal)
                # has put every new one in.
                self.assertEqual("new" if completed.returncode == 0 else "old", state,
                                 completed.stderr)
                self.assertIn(completed.returncode, (0, 57, 61), completed.stderr)
                if name == "unlinkat":
                    # The commit was done; what could not be removed after
                    # it (the journal, an old file) is left for the next
                    # run, which must not take it for a commit to undo.
                    self.assertEqual(0, completed.returncode, completed.stderr)
                    self.assertEqual(NEW, self.run_without_archive(board))
                else:
                    self.assertEqual([], board.temporaries())
                    self.assertFalse(os.path.exists(board.path(JOURNAL)))
                self.assert_next_run_ends_well(board)

    def test_a_run_killed_after_any_system_call_leaves_every_screen_whole(self):
        calls = [(name, count, line) for name, count, line in self.calls()
                 if name not in NOT_THE_BOARDS]
        if SANITIZED:
            # The sanitizers write and close pipes of their own between the
            # run's steps; only the writes and closes of files are the run's.
            calls = [(name, count, line) for name, count, line in calls
                     if name not in ("write", "close") or re.search(r"\(\d+</", line)]
        killed = 0
        for name, count, _line in calls:
            with self.subTest(call=name, count=count):
                board = CommitBoard()
                self.addCleanup(board.cleanup)
                completed = self.traced(board, [
                    "-o", "/dev/null", "-e", "trace=" + name,
                    "-e", "inject=%s:signal=KILL:when=%d" % (name, count)])
                killed += completed.returncode in (-9, 137)
                state = self.assert_whole(board)
                if os.path.exists(board.path(JOURNAL)):
                    # Killed in the middle of its commit: the next run puts
                    # the old screens back before it does anything, even
                    # when it then fails itself; killed once every name
                    # was changed, the commit is done and stays.
                    self.assertEqual(NEW if state == "new" else OLD,
                                     self.run_without_archive(board))
                else:
                    self.assertIn(state, ("old", "new"), "some of each, and no journal")
                self.assert_next_run_ends_well(board)
        self.assertGreater(killed, len(calls) * 0.8, "the kills did not land")

    def test_without_exchanges_a_killed_or_failed_commit_is_still_all_or_nothing(self):
        # A file system whose renameat2 takes no flags (EINVAL, as some
        # network and FUSE file systems answer): old files take a second
        # name by a link, new ones go over them with a plain rename. A run
        # killed or failing at each of those steps leaves a whole set.
        no_flags = ["-e", "inject=renameat2:error=EINVAL"]
        copy = CommitBoard()
        self.addCleanup(copy.cleanup)
        log = os.path.join(copy.dir, "..", os.path.basename(copy.dir) + ".strace")
        self.addCleanup(lambda: os.path.exists(log) and os.remove(log))
        completed = self.traced(copy, ["-o", log, "-e", "trace=renameat2,linkat,renameat,unlinkat"] +
                                no_flags)
        self.assertEqual(0, completed.returncode, completed.stderr)
        self.assertEqual(NEW, copy.screens())
        with open(log) as f:
            names = [found.group(1) for found in
                     (re.search(r"\b(linkat|renameat|unlinkat)\(", line) for line in f)
                     if found]
        self.assertIn("linkat", names)
        steps = []
        for name in ("linkat", "renameat", "unlinkat"):
            steps += [(name, when) for when in range(1, names.count(name) + 1)]
        for name, when in steps:
            for fault in ("signal=KILL", "error=EIO"):
                with self.subTest(call=name, when=when, fault=fault):
                    board = CommitBoard()
                    self.addCleanup(board.cleanup)
                    completed = self.traced(board, [
                        "-o", "/dev/null", "-e", "trace=renameat2," + name] + no_flags +
                        ["-e", "inject=%s:%s:when=%d" % (name, fault, when)])
                    state = self.assert_whole(board)
                    if os.path.exists(board.path(JOURNAL)):
                        self.assertEqual(NEW if state == "new" else OLD,
                                         self.run_without_archive(board))
                    elif fault == "error=EIO" and completed.returncode != 0:
                        self.assertEqual("old", state, completed.stderr)
                    else:
                        self.assertIn(state, ("old", "new"), "some of each, and no journal")
                    self.assert_next_run_ends_well(board)


class ReaderTest(unittest.TestCase):
    def test_a_reader_never_finds_a_screen_missing(self):
        if libfaketime() is None:
            self.skipTest("libfaketime is not installed (scripts/install-deps.sh)")
        board = CommitBoard()
        self.addCleanup(board.cleanup)
        board.write("FESTON.INI", ini_text(targets=("WELCOME",)))
        stop = board.path("..", os.path.basename(board.dir) + ".stop")
        self.addCleanup(lambda: os.path.exists(stop) and os.remove(stop))
        # A caller of the board, opening each screen over and over.
        reader = subprocess.Popen(["python3", "-c", READER, board.path("bbs"), stop],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            for run in range(200):
                # Christmas and its eve in turn, so that each run changes both screens.
                result = board.run(date=CHRISTMAS if run % 2 else EVE)
                self.assertEqual(0, result.status, result)
        finally:
            with open(stop, "w"):
                pass
            out, err = reader.communicate(timeout=60)
        self.assertEqual(0, reader.returncode, err)
        opens, missing = (int(word) for word in out.split())
        self.assertGreater(opens, 1000)
        self.assertEqual(0, missing, "a screen was missing %d times" % missing)


READER = r"""
import errno, os, sys
directory, stop = sys.argv[1], sys.argv[2]
opens = missing = 0
while not os.path.exists(stop):
    for name in ("WELCOME.ANS", "WELCOME.ASC"):
        try:
            os.close(os.open(os.path.join(directory, name), os.O_RDONLY))
            opens += 1
        except OSError as e:
            if e.errno != errno.ENOENT:
                raise
            missing += 1
print(opens, missing)
"""


class SharedDirectoriesTest(unittest.TestCase):
    def test_two_boards_that_share_their_directories_run_side_by_side(self):
        if libfaketime() is None:
            self.skipTest("libfaketime is not installed (scripts/install-deps.sh)")
        shared = tempfile.mkdtemp(prefix="feston-shared-")
        self.addCleanup(shutil.rmtree, shared, True)
        os.mkdir(os.path.join(shared, "screens"))
        os.mkdir(os.path.join(shared, "bbs"))
        boards = []
        for letter in "AB":
            board = Board()
            self.addCleanup(board.cleanup)
            board.write("FESTON.INI", ini_text(
                target_path=os.path.join(shared, "bbs"),
                source_path=os.path.join(shared, "screens"),
                targets=("WELCOME" + letter, "NEWS" + letter)))
            board.write("FESTON.DAT", database())
            boards.append(board)
        boards[0].zip(os.path.join(shared, "screens", "HOLIDAY.ZIP"), SCREENS)
        for round_ in range(100):
            date = CHRISTMAS if round_ % 2 else EVE
            runs = [subprocess.Popen(["env", "LD_PRELOAD=" + libfaketime(),
                                      "FAKETIME=@%s 12:00:00" % date, FESTON_BIN],
                                     cwd=board.dir, env=dict(program_env(), TZ="UTC"),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE) for board in boards]
            for run in runs:
                out, err = run.communicate(timeout=60)
                check_run(subprocess.CompletedProcess(run.args, run.returncode, out, err))
                self.assertEqual(0, run.returncode, (out, err))
        # Each board's screens are its own and whole, and no run left a
        # temporary behind, nor took another's.
        names = sorted(os.listdir(os.path.join(shared, "bbs")))
        self.assertEqual(sorted(name + extension for name in
                                ("WELCOMEA", "NEWSA", "WELCOMEB", "NEWSB")
                                for extension in (".ANS", ".ASC")), names)
        for letter in "AB":
            for name, data in NEW.items():
                base, extension = name.split(".")
                with open(os.path.join(shared, "bbs", base + letter + "." + extension), "rb") as f:
                    self.assertEqual(data, f.read(), name)
        self.assertEqual(["HOLIDAY.ZIP"], os.listdir(os.path.join(shared, "screens")))


if __name__ == "__main__":
    unittest.main()

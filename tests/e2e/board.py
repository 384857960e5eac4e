"""Shared helpers of the end-to-end tests: a temporary board directory, the
binary run on it at a set date (through faketime), and a real terminal (tmux).
"""

import atexit
import glob
import os
import pwd
import shutil
import stat
import struct
import subprocess
import tempfile
import time
import unittest
import zipfile

FESTON_BIN = os.environ.get("FESTON_BIN", os.path.join("build", "feston"))
FESTON_SOURCE = os.environ.get("FESTON_SOURCE", os.getcwd())
FESTON_BUILD = os.environ.get("FESTON_BUILD", os.path.join(FESTON_SOURCE, "build"))

RECORD_SIZE = 56

# The exit status a sanitizer build ends with on a report (CMake passes the
# same value in ASAN_OPTIONS and UBSAN_OPTIONS); neither program uses it.
SANITIZER_EXIT = 86
# What AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer print.
# The program itself writes to standard error only to refuse an option and
# to say why it waits for, or gives up on, the board's lock.
SANITIZER_MARKERS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer",
                     b"AddressSanitizer:DEADLYSIGNAL", b"runtime error:",
                     b"SUMMARY: AddressSanitizer", b"SUMMARY: UndefinedBehaviorSanitizer")


# Every exit status of feston: 0 after a good run, else its failure code, and
# 2 for an unknown option. Any other status (an abort, a sanitizer that could
# not report) is a fault.
FESTON_STATUSES = frozenset([0, 2, 5, 7, 24, 25, 27, 53, 57, 61, 62, 64, 67, 68, 70, 71, 72, 75,
                             76] + list(range(248, 256)))


def program_env(env=None):
    """The environment for a run of a built program: the caller's, with
    the sanitizers' exit status set where the caller did not set one."""
    full_env = dict(os.environ if env is None else env)
    # Under a faketime wrapper around the whole suite, every process would
    # share its one clock, guarded by one semaphore: a process that a test
    # kills (hundreds, at random moments) or stops (Ctrl-Z) while it holds
    # that semaphore would hang every other process. Each program started
    # here takes a clock of its own instead, at the same fake date.
    full_env.pop("FAKETIME_SHARED", None)
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        options = full_env.get(name, "")
        if "exitcode=" not in options:
            options = (options + ":" if options else "") + "exitcode=%d" % SANITIZER_EXIT
        # The symbolizer aborts under faketime, taking a leak report with it.
        if "symbolize=" not in options:
            options += ":symbolize=0"
        full_env[name] = options
    return full_env


def sanitizer_trouble(status, err):
    """Why a finished run shows a fault of the program itself (a sanitizer
    report, a sanitizer's exit status, death by a signal), or None."""
    if isinstance(err, str):
        err = err.encode("utf-8", errors="replace")
    for marker in SANITIZER_MARKERS:
        if marker in err:
            return "the sanitizer reported %r" % marker.decode()
    if status == SANITIZER_EXIT:
        return "exit status %d is the sanitizers'" % SANITIZER_EXIT
    if status is not None and status < 0:
        return "killed by signal %d" % -status
    return None


def check_run(completed):
    """Fails the calling test when a finished subprocess shows a fault of
    the program; returns `completed`."""
    trouble = sanitizer_trouble(completed.returncode, completed.stderr or b"")
    if trouble:
        err = completed.stderr or b""
        if isinstance(err, bytes):
            err = err.decode("utf-8", errors="replace")
        raise AssertionError("%s: %s\n--- stderr\n%s" % (completed.args, trouble, err))
    return completed


def field(text, width):
    """A fixed-width text field: bytes padded with spaces (or cut)."""
    if isinstance(text, str):
        text = text.encode("cp437")
    return text[:width].ljust(width, b" ")


def record(name, screen_file, rule_type, month=0, day_or_weekday=0,
           offset_or_week=0, weekday_offset=0, state=0, unread=0):
    """One 56-byte database record, words least significant byte first."""
    return (field(name, 30) + field(screen_file, 12) +
            struct.pack("<Hhhhhhh", unread, state, rule_type, month,
                        day_or_weekday, offset_or_week, weekday_offset))


def empty_record():
    return bytes(RECORD_SIZE)


def database(records):
    """FESTON.DAT bytes; record 1's month word is set to the record count
    unless record 1 was given as bytes with its own count."""
    data = b"".join(records)
    return data


def with_count(first_record, count):
    """Record 1 with its month word replaced by `count`."""
    return first_record[:48] + struct.pack("<h", count) + first_record[50:]


def others_can_reach(path):
    """Whether every directory from the root down to `path` lets other users
    search it."""
    place = os.path.realpath(path)
    while True:
        try:
            info = os.stat(place)
        except OSError:
            return False
        if not stat.S_ISDIR(info.st_mode) or not info.st_mode & stat.S_IXOTH:
            return False
        parent = os.path.dirname(place)
        if parent == place:
            return True
        place = parent


def shared_temp_dir(prefix):
    """A new directory, mode 0755, where every user can reach it: for runs
    as another user, whatever the modes of the checkout's or $TMPDIR's
    parents. The caller removes it."""
    for base in (tempfile.gettempdir(), "/tmp", "/var/tmp", "/dev/shm"):
        if others_can_reach(base):
            path = tempfile.mkdtemp(prefix=prefix, dir=base)
            os.chmod(path, 0o755)
            return path
    raise AssertionError("no temporary directory that other users can reach")


_shared_programs = {}


def shared_program(path):
    """A copy of the program at `path` that every user can run, in a
    directory of its own (removed when the tests end): the checkout may sit
    where another user cannot reach it (a home of mode 0700, a mktemp -d
    folder)."""
    if path not in _shared_programs:
        place = shared_temp_dir("feston-bin-")
        atexit.register(shutil.rmtree, place, True)
        copy = os.path.join(place, os.path.basename(path))
        shutil.copy2(path, copy)
        os.chmod(copy, 0o755)
        _shared_programs[path] = copy
    return _shared_programs[path]


def tree(top):
    """Every entry below `top`: its kind, bytes or link text, mode and owner."""
    found = {}
    for root, dirs, files in os.walk(top):
        for name in dirs + files:
            path = os.path.join(root, name)
            info = os.lstat(path)
            if stat.S_ISLNK(info.st_mode):
                content = os.readlink(path)
            elif stat.S_ISREG(info.st_mode):
                with open(path, "rb") as f:
                    content = f.read()
            else:
                content = None
            found[os.path.relpath(path, top)] = (stat.S_IFMT(info.st_mode), content,
                                                 stat.S_IMODE(info.st_mode), info.st_uid,
                                                 info.st_gid)
    return found
def uid_without_account():
    """A user id that no account has: a board's owner known only to its files."""
    uid = 4242
    while True:
        try:
            pwd.getpwuid(uid)
        except KeyError:
            return uid
        uid += 1


def libfaketime():
    """The path of libfaketime, or None."""
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))
    return found[0] if found else None


def remove_stale_faketime_entries():
    """libfaketime keeps a shared-memory entry and a semaphore named after the
    process id, and removes them when the process exits; a process killed by
    a signal leaves them behind, and a later process that gets the same id
    then fails to start ("sem_open: File exists"). Entries of processes that
    no longer run are removed."""
    for path in glob.glob("/dev/shm/faketime_shm_*") + glob.glob("/dev/shm/sem.faketime_sem_*"):
        pid = path.rsplit("_", 1)[-1]
        if pid.isdigit() and not os.path.exists("/proc/" + pid):
            try:
                os.unlink(path)
            except OSError:
                pass


remove_stale_faketime_entries()


def dated(date, command):
    """`command` run with the clock starting at noon of `date` (YYYY-MM-DD).
    libfaketime is preloaded directly: the faketime wrapper keeps a shared
    memory entry named after its process id, and a stale one left by a killed
    run makes a later wrapper with the same id fail to start."""
    library = libfaketime()
    if library is None:
        raise unittest.SkipTest("libfaketime is not installed (scripts/install-deps.sh)")
    # Not the clock of the process that starts it (see program_env): a dated
    # run keeps a clock of its own.
    return (["env", "-u", "FAKETIME_SHARED", "LD_PRELOAD=" + library,
             "FAKETIME=@%s 12:00:00" % date] + list(command))


def dated_shell(date, command):
    """The words of `dated` quoted for a shell line."""
    return " ".join("'%s'" % word for word in dated(date, command))


class Result:
    def __init__(self, completed, feston=True):
        check_run(completed)
        if feston and completed.returncode not in FESTON_STATUSES:
            raise AssertionError("%s: exit status %d is none of the program's\n%r" % (
                completed.args, completed.returncode, self.__class__(completed, False)))
        self.status = completed.returncode
        self.out = completed.stdout
        self.err = completed.stderr

    @property
    def text(self):
        return self.out.decode("utf-8", errors="replace")

    def __repr__(self):
        return "status %d\n--- stdout\n%s\n--- stderr\n%s" % (
            self.status, self.text, self.err.decode("utf-8", errors="replace"))


class Board:
    """A temporary board directory that is removed again after the test."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="feston-board-")

    def cleanup(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def mkdir(self, *parts):
        os.makedirs(self.path(*parts), exist_ok=True)
        return self.path(*parts)

    def write(self, name, data):
        if isinstance(data, str):
            data = data.encode("cp437")
        full = self.path(name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        return full

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.path(name))

    def listing(self, sub=""):
        """Every file below the board (or below `sub`), relative, sorted."""
        top = self.path(sub) if sub else self.dir
        found = []
        for root, _dirs, files in os.walk(top):
            for f in files:
                found.append(os.path.relpath(os.path.join(root, f), top))
        return sorted(found)

    def ini(self, lines):
        """FESTON.INI with CR LF line ends."""
        self.write("FESTON.INI", "".join(line + "\r\n" for line in lines))

    def dat(self, records):
        self.write("FESTON.DAT", b"".join(records))

    def zip(self, name, members):
        """A zip archive of {member name: bytes or text}."""
        full = self.path(name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with zipfile.ZipFile(full, "w", zipfile.ZIP_DEFLATED) as z:
            for member, data in members.items():
                if isinstance(data, str):
                    data = data.encode("cp437")
                z.writestr(member, data)
        return full

    def run(self, *args, date="2026-12-25", stdin=b"", env=None, timeout=60,
            binary=None, prefix=()):
        """Runs the binary in the board directory on `date` (YYYY-MM-DD),
        with standard output a pipe, behind the command words of `prefix`
        (setpriv, say), which then runs a copy of the program that every user
        can reach. A sanitizer report fails the test."""
        full_env = program_env()
        full_env.pop("FESTON_PRINTER", None)
        full_env.setdefault("TZ", "UTC")
        if env:
            full_env.update(env)
        program = binary or FESTON_BIN
        if prefix:
            program = shared_program(program)
            # A prefix that changes the user must not start a clock of its
            # own first: the new user could not open it.
            full_env.pop("LD_PRELOAD", None)
        command = list(prefix) + dated(date, [program] + list(args))
        completed = subprocess.run(command, cwd=self.dir, input=stdin,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   env=full_env, timeout=timeout)
        return Result(completed, feston=binary is None)


class BoardTest(unittest.TestCase):
    """A test case with a fresh board in self.board."""

    def setUp(self):
        self.board = Board()
        self.addCleanup(self.board.cleanup)


class Terminal:
    """The binary on a real 80 x 25 terminal (tmux), for what only a terminal shows."""

    def __init__(self, cwd, args=(), date="2026-12-25", env=None, rows=25, columns=80,
                 stty_record=None, shell=False):
        """With `stty_record` (a path prefix), the terminal settings before
        and after the run are saved to stty_record + ".before" / ".after".
        With `shell`, the terminal runs an interactive shell with job control
        in `cwd` instead, for type_line to give commands to."""
        self.session = "feston-%d-%d" % (os.getpid(), int(time.time() * 1000) % 100000000)
        full_env = program_env()
        full_env.pop("FESTON_PRINTER", None)
        full_env.setdefault("TZ", "UTC")
        full_env["TERM"] = "xterm-256color"
        full_env.setdefault("LANG", "C.UTF-8")
        full_env["LC_ALL"] = "C.UTF-8"
        # The terminal and its shell need no fake clock of their own (see
        # program_env): the program's run is dated.
        full_env.pop("LD_PRELOAD", None)
        if env:
            full_env.update(env)
        # Standard error goes to a file that wait_for looks at, for a sanitizer
        # report (the program writes there only about options and the lock).
        handle, self.err_path = tempfile.mkstemp(prefix="feston-stderr-")
        os.close(handle)
        inner = " ".join([dated_shell(date, [FESTON_BIN] + list(args)), "2>'%s'" % self.err_path])
        # The shell keeps the pane open after the program ends, with its status shown.
        if shell:
            shell_line = "cd '%s' && PS1='$ ' exec bash --norc --noprofile -i" % cwd
        elif stty_record:
            # The trap keeps the shell alive after a Ctrl-C that ends the program
            # (a caught signal is back to its default action in the program).
            shell_line = ("trap : INT; cd '%s' && stty -g > '%s.before' && %s; s=$?; "
                          "stty -g > '%s.after'; echo; echo STATUS=$s; sleep 600"
                          % (cwd, stty_record, inner, stty_record))
        else:
            shell_line = "cd '%s' && %s; s=$?; echo; echo STATUS=$s; sleep 600" % (cwd, inner)
        subprocess.run(["tmux", "-L", self.session, "-f", "/dev/null", "new-session", "-d",
                        "-s", self.session, "-x", str(columns), "-y", str(rows),
                        "sh", "-c", shell_line], check=True, env=full_env)

    def type_line(self, line):
        """Types `line` and Enter into the terminal's shell."""
        subprocess.run(["tmux", "-L", self.session, "send-keys", "-t", self.session, "-l", line],
                       check=True)
        self.send("Enter")

    def send(self, *keys):
        subprocess.run(["tmux", "-L", self.session, "send-keys", "-t", self.session] + list(keys),
                       check=True)

    def capture(self, escapes=False):
        """The visible screen as a list of lines."""
        command = ["tmux", "-L", self.session, "capture-pane", "-p", "-t", self.session]
        if escapes:
            command.append("-e")
        out = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout
        return out.decode("utf-8", errors="replace").split("\n")

    def wait_for(self, text, timeout=20):
        """Waits until `text` is on the screen; returns the screen."""
        deadline = time.time() + timeout
        while True:
            screen = self.capture()
            if any(text in line for line in screen):
                self.check_ended_cleanly(screen)
                return screen
            if time.time() > deadline:
                raise AssertionError("%r did not appear; screen:\n%s" % (text, "\n".join(screen)))
            time.sleep(0.05)

    def check_ended_cleanly(self, screen):
        """Once the shell shows the program's status, fails on a sanitizer
        report or a sanitizer's exit status."""
        status = next((line.strip()[len("STATUS="):] for line in screen
                       if line.startswith("STATUS=")), None)
        if status is None:
            return
        with open(self.err_path, "rb") as f:
            err = f.read()
        trouble = sanitizer_trouble(int(status) if status.isdigit() else None, err)
        if trouble:
            raise AssertionError("%s on the terminal\n--- stderr\n%s\n--- screen\n%s" % (
                trouble, err.decode("utf-8", errors="replace"), "\n".join(screen)))

    def close(self):
        subprocess.run(["tmux", "-L", self.session, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        remove_stale_faketime_entries()
        if os.path.exists(self.err_path):
            os.remove(self.err_path)

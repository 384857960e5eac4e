"""Bad input end to end: each case runs the real binary on a board inside a
parent directory, and checks the exact report, the exit status and the line
on standard error, that the board's files are byte for byte, by name, mode
and owner what the case leaves, that nothing beside the board (a sibling
board, a file in the parent) was touched, and that `feston-dat day` foretells
the run's end.

The read-only cases need a user the file system refuses: as root they run as
uid 65534 through setpriv, and fail (never skip) when that is not possible.
"""

import io
import os
import shutil
import stat
import struct
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board import FESTON_BUILD, Board, record, shared_temp_dir, with_count  # noqa: E402
from test_swap import ini_lines  # noqa: E402

CHRISTMAS = "2026-12-25"
PLAIN_DAY = "2026-07-01"
NOBODY = 65534

XMAS_ANSI = b"\x1b[1;31mMerry Christmas\x1b[0m\r\n"
DEFAULT_ANSI = b"\x1b[37mWelcome to the board\r\n"
OLD_ANSI = b"old colour screen\r\n"
OLD_ASCII = b"old plain screen\r\n"
# In the parent directory, where a screen name that climbs out of the source
# directory would reach it.
OUTSIDE = b"a file beside the board\r\n"


def ini_text(**values):
    """FESTON.INI bytes, CR LF lines, for WELCOME alone; keyword arguments
    replace values."""
    lines = ini_lines(**dict({"TARGETFILE2": ""}, **values))
    return "".join(line + "\r\n" for line in lines).encode("cp437")


def christmas(screen_file="XMAS.ANS"):
    return record("Christmas", screen_file, 1, month=12, day_or_weekday=25)


def default_record(count):
    """Record 1: the default screen, no rule of its own, and the count."""
    return with_count(record("Default Screen", "DEFAULT.ANS", 0), count)


GOOD_DAT = default_record(2) + christmas()
ZIP_MEMBERS = {"XMAS.ANS": XMAS_ANSI, "DEFAULT.ANS": DEFAULT_ANSI}
# Columbus Day, the second Monday of October, has an LF byte in its month
# word, which a transfer in text mode turns into CR LF.
COLUMBUS_DAT = default_record(3) + christmas() + record("Columbus Day", "XMAS.ANS", 2, month=10,
                                                        day_or_weekday=4, offset_or_week=2)
FESTON_DAT = os.path.join(FESTON_BUILD, "feston-dat")


def snapshot(top):
    """Every entry below `top`: a file's bytes, or "<dir>" (or what else it
    is, never opened), with its mode."""
    found = {}
    for root, dirs, files in os.walk(top):
        for name in dirs + files:
            path = os.path.join(root, name)
            info = os.lstat(path)
            if stat.S_ISDIR(info.st_mode):
                content = "<dir>"
            elif not stat.S_ISREG(info.st_mode) and not stat.S_ISLNK(info.st_mode):
                content = "<kind %o>" % stat.S_IFMT(info.st_mode)
            elif info.st_size > 1 << 20:
                # A sparse file of gigabytes: its size and time of change.
                content = "<%d bytes, changed at %d>" % (info.st_size, info.st_mtime_ns)
            else:
                with open(path, "rb") as f:
                    content = f.read()
            found[os.path.relpath(path, top)] = (content, stat.S_IMODE(info.st_mode))
    return found


def contents(tree):
    """A snapshot without the modes."""
    return {name: content for name, (content, _mode) in tree.items()}


def owners(top):
    """The owner and group of every entry below `top`."""
    found = {}
    for root, dirs, files in os.walk(top):
        for name in dirs + files:
            info = os.lstat(os.path.join(root, name))
            found[os.path.relpath(os.path.join(root, name), top)] = (info.st_uid, info.st_gid)
    return found


class ParentedBoard(Board):
    """A board in <parent>/board, with a sibling board in <parent>/sibling and
    a file in the parent itself, all readable by an unprivileged user."""

    def __init__(self):
        # Some cases run as another user, who must reach the board.
        self.parent = shared_temp_dir("feston-parent-")
        self.dir = os.path.join(self.parent, "board")
        os.mkdir(self.dir)
        sibling = os.path.join(self.parent, "sibling")
        for name, data in [("FESTON.INI", ini_text()), ("FESTON.DAT", GOOD_DAT),
                           ("screens/XMAS.ANS", XMAS_ANSI), ("bbs/WELCOME.ANS", OLD_ANSI),
                           ("bbs/WELCOME.ASC", OLD_ASCII)]:
            path = os.path.join(sibling, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        with open(os.path.join(self.parent, "X.ANS"), "wb") as f:
            f.write(OUTSIDE)

    def cleanup(self):
        # A read-only case may leave a directory that cannot be listed.
        for root, dirs, _files in os.walk(self.parent):
            for name in dirs:
                os.chmod(os.path.join(root, name), 0o755)
        shutil.rmtree(self.parent, ignore_errors=True)

    def outside(self):
        """The snapshot of everything in the parent but the board."""
        return {name: entry for name, entry in snapshot(self.parent).items()
                if name != "board" and not name.startswith("board" + os.sep)}


def good_board(board, ini=None, dat=GOOD_DAT):
    """A board on which a Christmas run installs XMAS.ANS over WELCOME from
    the archive; `ini` and `dat` (bytes, or None for no file) replace its
    settings files."""
    if ini is None:
        ini = ini_text()
    if ini is not False:
        board.write("FESTON.INI", ini)
    if dat is not None:
        board.write("FESTON.DAT", dat)
    board.zip("screens/HOLIDAY.ZIP", ZIP_MEMBERS)
    board.write("bbs/WELCOME.ANS", OLD_ANSI)
    board.write("bbs/WELCOME.ASC", OLD_ASCII)


class Case:
    def __init__(self, why, setup, status, report, args=(), date=CHRISTMAS, stdin=b"", env=None,
                 first_row=1, changes=None, unprivileged=False, modes=None, day=True,
                 check=False):
        self.why = why
        self.setup = setup          # fills the board
        self.status = status        # the exit status, which is the failure code
        # The output from screen row `first_row` (a swap run's own messages
        # start at row 7, below the banner) to the end, exactly.
        self.report = report
        self.first_row = first_row
        self.args = args
        self.date = date
        self.stdin = stdin
        self.env = env
        # {name: bytes, or None for a file that is gone}: what the run changes
        # on the board; everything else stays as it was.
        self.changes = changes or {}
        self.unprivileged = unprivileged
        # {name: mode} of a file whose mode the run changes.
        self.modes = modes or {}
        # Whether `feston-dat day` can foretell the run: it reads FESTON.INI
        # and FESTON.DAT itself, and so not a read-only one as a run does.
        self.day = day
        # Whether `feston-dat check`, run as the same user, finds no error
        # in the board: it must read what the run reads.
        self.check = check


def report(code, message=None):
    return ([message] if message else []) + ["Error!!!!", " %d" % code]


def beside(left, right):
    """A screen row: `left` from column 1, and from column 40 `right`, where
    a swap run shows today's holiday on rows 8 and 9."""
    return left.ljust(39) + right


def after_banner(*rows, screen=None):
    """Rows 7 and on of a Christmas swap run: `rows`, with the holiday and
    its screen file `screen` (when it was found) on rows 8 and 9."""
    rows = list(rows) + [""] * (3 - len(rows)) if screen else list(rows)
    if screen:
        rows[1] = beside(rows[1], "Holiday: Christmas")
        rows[2] = beside(rows[2], "Screen:  " + screen)
    return [row.rstrip() for row in rows]


# A good run announces the old targets gone; a failing one keeps them.
DELETED = ["Deleted old file.", "Deleted old file."]


def installed(screen):
    """The board's change when `screen` is installed as WELCOME's ANSI screen."""
    return {"bbs/WELCOME.ANS": screen, "bbs/WELCOME.ASC": b""}


def lf_twelve_lines(board):
    good_board(board, ini=b"".join(line + b"\n" for line in ini_text().split(b"\r\n")[:12]))


def twelve_lines(board):
    good_board(board, ini=b"".join(line + b"\r\n" for line in ini_text().split(b"\r\n")[:12]))


def read_only_ini(board, ini=None):
    good_board(board, ini=ini)
    owned_by_the_runner(board)
    os.chmod(board.path("FESTON.INI"), 0o444)


def directory_ini(board):
    good_board(board, ini=False)
    board.mkdir("FESTON.INI")


def bad_screen(screen_file):
    """Christmas with a screen file field that names no plain file; the
    archive holds the file such a name could reach, and the parent holds
    X.ANS, which ../../X.ANS would unpack over and then delete."""
    def setup(board):
        good_board(board, dat=default_record(2) + christmas(screen_file))
        board.zip("screens/HOLIDAY.ZIP", dict(ZIP_MEMBERS, **{"X.ANS": b"from the archive"}))
    setup.screen_file = screen_file
    return setup


def no_archive(board):
    good_board(board)
    os.remove(board.path("screens/HOLIDAY.ZIP"))


def screen_not_archived(board):
    good_board(board)
    board.zip("screens/HOLIDAY.ZIP", {"DEFAULT.ANS": DEFAULT_ANSI})


def unknown_extension(board):
    good_board(board, dat=default_record(2) + christmas("XMAS.TXT"))
    board.zip("screens/HOLIDAY.ZIP", {"XMAS.TXT": b"plain text"})


def owned_by_the_runner(board):
    """Gives the board to the user an unprivileged case runs as, so that
    only what the case makes read-only is refused."""
    if os.geteuid() != 0:
        return
    for root, dirs, files in os.walk(board.dir):
        for name in [root] + [os.path.join(root, entry) for entry in dirs + files]:
            os.chown(name, NOBODY, NOBODY)


def read_only_target(board):
    good_board(board)
    owned_by_the_runner(board)
    os.chmod(board.path("bbs/WELCOME.ASC"), 0o444)


def read_only_target_directory(board):
    good_board(board)
    owned_by_the_runner(board)
    os.chmod(board.path("bbs"), 0o555)


def read_only_input(name, loose=False):
    """A board whose `name` only the user the case runs as may read (mode
    0444), with the screen loose in SOURCEPATH when `loose`."""
    def setup(board):
        if loose:
            loose_screens(board)
        else:
            good_board(board)
        owned_by_the_runner(board)
        os.chmod(board.path(name), 0o444)
    return setup


def loose_screens(board):
    """The good board with no archive: its screens loose in SOURCEPATH."""
    good_board(board, ini=ini_text(ARCHIVE=""))
    os.remove(board.path("screens/HOLIDAY.ZIP"))
    for name, data in ZIP_MEMBERS.items():
        board.write("screens/" + name, data)


def no_plain_file(name, kind, loose=False):
    """A board with a named pipe, a device (like /dev/null's) or a directory
    where the run reads the file `name`."""
    def setup(board):
        if loose:
            loose_screens(board)
        else:
            good_board(board)
        path = board.path(name)
        os.remove(path)
        if kind == "fifo":
            os.mkfifo(path)
        elif kind == "device":
            if os.geteuid() != 0:
                raise unittest.SkipTest("making a device needs root")
            os.mknod(path, 0o600 | stat.S_IFCHR, os.makedev(1, 3))
        else:
            os.mkdir(path)
    return setup


NOT_A_FILE = {"fifo": "is a named pipe (FIFO), not a file", "device": "is a device, not a file",
              "directory": "is a directory"}


def sparse_screen(board):
    """A loose screen of 20 GB that takes no disk: a hole behind one byte."""
    loose_screens(board)
    path = board.path("screens/XMAS.ANS")
    with open(path, "wb") as f:
        f.write(b"\x1b")
    os.truncate(path, 20 * 10**9)


def zip_bytes(members):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in members.items():
            archive.writestr(name, data)
    return bytearray(buffer.getvalue())


def lying_member(board):
    """An archive whose XMAS.ANS says, in both of its headers, that it
    holds 10 bytes, and inflates to 100,000."""
    good_board(board)
    data = zip_bytes(dict(ZIP_MEMBERS, **{"XMAS.ANS": XMAS_ANSI + b"*" * 100000}))
    with zipfile.ZipFile(io.BytesIO(bytes(data))) as archive:
        local = archive.getinfo("XMAS.ANS").header_offset
    struct.pack_into("<I", data, local + 22, 10)
    central = data.index(b"PK\x01\x02")
    while data[central:central + 4] == b"PK\x01\x02":
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, central + 28)
        if data[central + 46:central + 46 + name_length] == b"XMAS.ANS":
            struct.pack_into("<I", data, central + 24, 10)
        central += 46 + name_length + extra_length + comment_length
    board.write("screens/HOLIDAY.ZIP", bytes(data))


# Two holidays today, each with a 40 MiB screen: each is under what one
# member may be, both are past what a run unpacks in all. Zipped, 80 KB.
BIG_SCREEN = b"*" * (40 << 20)


def members_past_the_budget(board):
    good_board(board, ini=ini_text(TARGETFILE2="NEWS"),
               dat=default_record(3) + christmas() +
               record("Nativity", "NATIV.ANS", 1, month=12, day_or_weekday=25))
    board.zip("screens/HOLIDAY.ZIP", dict(ZIP_MEMBERS, **{"XMAS.ANS": BIG_SCREEN,
                                                          "NATIV.ANS": BIG_SCREEN}))
    board.write("bbs/NEWS.ANS", OLD_ANSI)


def not_a_zip(board):
    good_board(board)
    board.write("screens/HOLIDAY.ZIP", b"PK but not an archive\r\n")


def ini_line(old, new):
    """FESTON.INI bytes with the line `old` replaced by `new`."""
    lines = ini_text().decode("cp437").split("\r\n")
    lines[lines.index(old)] = new
    return "\r\n".join(lines).encode("cp437")


def settings_run_as_owner(ini):
    """A board whose FESTON.INI is `ini`, owned by the user the case runs as:
    a setting that would be the root directory must fail the same way
    whether or not that directory takes files."""
    def setup(board):
        good_board(board, ini=ini)
        owned_by_the_runner(board)
    return setup


def no_default_screen(dat, sequence="0"):
    """A plain day: no holiday, and settings and a database that pick no
    screen for it."""
    def setup(board):
        good_board(board, ini=ini_text(SEQUENCE=sequence), dat=dat)
    return setup


def renamed_targets(board):
    """The board's screens as its software spelled them."""
    good_board(board)
    os.rename(board.path("bbs/WELCOME.ANS"), board.path("bbs/welcome.ans"))
    os.rename(board.path("bbs/WELCOME.ASC"), board.path("bbs/Welcome.Asc"))


def targets_with_modes(board):
    """Targets of modes the umask would not give, one with set-id bits, and
    (as root) of another owner, which the new screens keep."""
    good_board(board)
    os.chmod(board.path("bbs/WELCOME.ANS"), 0o664)
    os.chmod(board.path("bbs/WELCOME.ASC"), 0o6755)
    if os.geteuid() == 0:
        for name in ("bbs/WELCOME.ANS", "bbs/WELCOME.ASC"):
            os.chown(board.path(name), NOBODY, NOBODY)
        # chown clears the set-id bits, which are what the case is about.
        os.chmod(board.path("bbs/WELCOME.ASC"), 0o6755)


def board_screen_is_a_target(board):
    """SOURCEPATH and TARGETPATH the same directory, holding the board's own
    DEFAULT.ANS, which is record 1's screen and target 1."""
    good_board(board, ini=ini_text(TARGETPATH="screens", TARGETFILE1="DEFAULT"))
    board.write("screens/DEFAULT.ANS", b"the board's own logon\r\n")


def empty_archive(board):
    good_board(board)
    board.write("screens/HOLIDAY.ZIP", b"")


def empty_loose_screen(board):
    good_board(board, ini=ini_text(ARCHIVE=""))
    board.write("screens/XMAS.ANS", b"")


def refused(shown):
    """Rows 7 and on when a screen file field is refused: the report, with
    the field as the console shows it beside."""
    return after_banner(*report(64), screen=shown)


CASES = [
    # FESTON.INI
    Case("FESTON.INI missing", lambda board: good_board(board, ini=False),
         255, report(255, "Feston.ini does not exist.")),
    Case("FESTON.INI empty: absent, but kept",
         lambda board: good_board(board, ini=b""), 255, report(255, "Feston.ini does not exist.")),
    Case("FESTON.INI of 12 lines", twelve_lines, 62, report(62)),
    Case("FESTON.INI of 12 lines with LF line ends", lf_twelve_lines, 62, report(62)),
    # A run reads FESTON.INI without write access; only a rotation writes it.
    Case("FESTON.INI read-only: read as it is", read_only_ini, 0,
         after_banner(*DELETED, "  Inflating: XMAS.ANS", "        1 file(s) copied",
                      screen="XMAS.ANS"), first_row=7, changes=installed(XMAS_ANSI),
         unprivileged=True, check=True),
    Case("FESTON.INI read-only, with a LAST= to save",
         lambda board: read_only_ini(board, ini=ini_text(SEQUENCE="2")), 75, report(75),
         date=PLAIN_DAY, unprivileged=True),
    Case("a directory named FESTON.INI", directory_ini, 75, report(75)),
    # FESTON.DAT
    Case("FESTON.DAT missing", lambda board: good_board(board, dat=None),
         254, report(254, "Feston.dat does not exist.")),
    Case("FESTON.DAT empty: absent, but kept",
         lambda board: good_board(board, dat=b""), 254, report(254, "Feston.dat does not exist.")),
    # A database that is no whole number of records is refused: a run would
    # take other records than were written, or none.
    Case("FESTON.DAT cut short inside the Christmas record",
         lambda board: good_board(board, dat=GOOD_DAT[:56 + 30]), 250,
         report(250, "Feston.dat is damaged.")),
    Case("FESTON.DAT shorter than one record",
         lambda board: good_board(board, dat=GOOD_DAT[:30]), 250,
         report(250, "Feston.dat is damaged.")),
    Case("FESTON.DAT sent in text mode, LF turned into CR LF",
         lambda board: good_board(board, dat=COLUMBUS_DAT.replace(b"\n", b"\r\n")), 250,
         report(250, "Feston.dat is damaged.")),
    Case("FESTON.DAT with a Ctrl-Z after its records",
         lambda board: good_board(board, dat=GOOD_DAT + b"\x1a"), 0,
         after_banner(*DELETED, "  Inflating: XMAS.ANS", "        1 file(s) copied",
                      screen="XMAS.ANS"), first_row=7, changes=installed(XMAS_ANSI)),
    # Loads the 999 records there is room for; those past the end are empty.
    Case("FESTON.DAT counting 30000 records in a file of 2",
         lambda board: good_board(board, dat=with_count(GOOD_DAT, 30000)), 0,
         after_banner(*DELETED, "  Inflating: XMAS.ANS", "        1 file(s) copied",
                      screen="XMAS.ANS"), first_row=7, changes=installed(XMAS_ANSI)),
    # A count below 1 loads record 1 alone: no Christmas, the default screen.
    Case("FESTON.DAT counting -5 records",
         lambda board: good_board(board, dat=with_count(GOOD_DAT, -5)), 0,
         after_banner(*DELETED, "  Inflating: DEFAULT.ANS", "        1 file(s) copied"),
         first_row=7, changes=installed(DEFAULT_ANSI)),
    # Directories that would be the root directory, and targets that are no
    # plain base names: refused before anything is touched.
    Case("TARGETPATH with a blank before the =, which is no setting",
         settings_run_as_owner(ini_line("TARGETPATH=bbs", "TARGETPATH = bbs")), 251,
         report(251, "Fix Feston.ini, it would harm the board!"), unprivileged=True),
    Case("TARGETPATH empty", settings_run_as_owner(ini_text(TARGETPATH="")), 251,
         report(251, "Fix Feston.ini, it would harm the board!"), unprivileged=True),
    Case("SOURCEPATH unset", settings_run_as_owner(ini_line("SOURCEPATH=screens", "; no source")),
         251, report(251, "Fix Feston.ini, it would harm the board!"), unprivileged=True),
    Case("a target name with an extension",
         lambda board: good_board(board, ini=ini_text(TARGETFILE1="WELCOME.ANS")), 251,
         report(251, "Fix Feston.ini, it would harm the board!")),
    Case("a target name with a path",
         lambda board: good_board(board, ini=ini_text(TARGETFILE1="bbs/WELCOME")), 251,
         report(251, "Fix Feston.ini, it would harm the board!")),
    Case("a target name with a trailing dot, which is dropped as ever",
         lambda board: good_board(board, ini=ini_text(TARGETFILE1="WELCOME.")), 0,
         after_banner(*DELETED, "  Inflating: XMAS.ANS", "        1 file(s) copied",
                      screen="XMAS.ANS"), first_row=7, changes=installed(XMAS_ANSI)),
    Case("a target that is a screen of the database in SOURCEPATH", board_screen_is_a_target,
         251, report(251, "Fix Feston.ini, it would harm the board!")),
    # Days without a screen keep the old targets.
    Case("no holiday, and the default screen is off",
         no_default_screen(with_count(record("Default Screen", "DEFAULT.ANS", 0, state=1), 2) +
                           christmas()), 0, ["  Inflating: DEFAULT.ANS"], date=PLAIN_DAY,
         first_row=7),
    Case("no holiday, and the default screen names no file",
         no_default_screen(with_count(record("Default Screen", "", 0), 2) + christmas()), 0, [],
         date=PLAIN_DAY, first_row=7),
    Case("no holiday, and SEQUENCE=3 picks no default", no_default_screen(GOOD_DAT, "3"), 0, [],
         date=PLAIN_DAY, first_row=7),
    Case("no holiday, and SEQUENCE=1 picks from an empty pool",
         no_default_screen(GOOD_DAT, "1"), 0, [], date=PLAIN_DAY, first_row=7),
    # Replaced targets keep their names, modes and owners.
    Case("targets spelled otherwise on the disk keep their spelling", renamed_targets, 0,
         after_banner(*DELETED, "  Inflating: XMAS.ANS", "        1 file(s) copied",
                      screen="XMAS.ANS"), first_row=7,
         changes={"bbs/welcome.ans": XMAS_ANSI, "bbs/Welcome.Asc": b""}),
    Case("replaced targets keep their modes and owners, not set-id bits", targets_with_modes, 0,
         after_banner(*DELETED, "  Inflating: XMAS.ANS", "        1 file(s) copied",
                      screen="XMAS.ANS"), first_row=7, changes=installed(XMAS_ANSI),
         modes={"bbs/WELCOME.ASC": 0o755}),
    # Paths and the archive
    Case("SOURCEPATH that does not exist",
         lambda board: good_board(board, ini=ini_text(SOURCEPATH="nowhere")), 76,
         after_banner(*report(76), screen="XMAS.ANS"), first_row=7),
    Case("an archive that is not a zip: nothing unpacked, then the screen is missing",
         not_a_zip, 253,
         ["PKUNZIP: (E) not a zip archive: screens\\HOLIDAY.ZIP",
          # Written over the holiday line, which is longer: its end stays.
          "Your source file XMAS.ANS     does not exist.y: Christmas",
          beside("Error!!!!", "Screen:  XMAS.ANS"), " 253"], first_row=7),
    # What a run only reads, it reads without write access.
    Case("FESTON.DAT read-only", read_only_input("FESTON.DAT"), 0,
         after_banner(*DELETED, "  Inflating: XMAS.ANS", "        1 file(s) copied",
                      screen="XMAS.ANS"), first_row=7, changes=installed(XMAS_ANSI),
         unprivileged=True, check=True),
    Case("the archive read-only", read_only_input("screens/HOLIDAY.ZIP"), 0,
         after_banner(*DELETED, "  Inflating: XMAS.ANS", "        1 file(s) copied",
                      screen="XMAS.ANS"), first_row=7, changes=installed(XMAS_ANSI),
         unprivileged=True, check=True),
    Case("a loose screen read-only", read_only_input("screens/XMAS.ANS", loose=True), 0,
         after_banner(*DELETED, "        1 file(s) copied", screen="XMAS.ANS"), first_row=7,
         changes=installed(XMAS_ANSI), unprivileged=True, check=True),
    # The caps: a run takes in at most 64 MiB of screens, and a member no
    # more than it declares.
    Case("a sparse loose screen of 20 GB", sparse_screen, 7,
         after_banner(*report(7), screen="XMAS.ANS"), first_row=7),
    Case("a member that inflates past the size it declares", lying_member, 253,
         ["PKUNZIP: (E) damaged member: XMAS.ANS",
          "Your source file XMAS.ANS     does not exist.y: Christmas",
          beside("Error!!!!", "Screen:  XMAS.ANS"), " 253"], first_row=7),
    Case("the day's members past the 64 MiB of a run", members_past_the_budget, 253,
         ["  Inflating: XMAS.ANS",
          "PKUNZIP: (E) member past the 64 MiB a run unpacks in all: NATIV.ANS",
          "Your source file NATIV.ANS    does not exist.:  XMAS.ANS",
          beside("Error!!!!", "Holiday: Nativity"), beside(" 253", "Screen:  NATIV.ANS")],
         first_row=7),
    # Failures of the installation itself: the old screens stay, and nothing
    # unpacked or half-copied is left behind.
    Case("TARGETPATH that does not exist",
         lambda board: good_board(board, ini=ini_text(TARGETPATH="nowhere")), 76,
         after_banner(*report(76), screen="XMAS.ANS"), first_row=7),
    Case("an archive that does not exist", no_archive, 248,
         after_banner(*report(248, "Archive file does not exist.  Aborted!"), screen="XMAS.ANS"),
         first_row=7),
    Case("an empty archive: absent, but kept", empty_archive, 248,
         after_banner(*report(248, "Archive file does not exist.  Aborted!"), screen="XMAS.ANS"),
         first_row=7),
    Case("an empty screen file: absent, but kept", empty_loose_screen, 253,
         after_banner(*report(253, "Your source file XMAS.ANS     does not exist."),
                      screen="XMAS.ANS"), first_row=7),
    Case("a screen the archive does not hold", screen_not_archived, 253,
         ["PKUNZIP: (W) no file(s) found: XMAS.ANS",
          "Your source file XMAS.ANS     does not exist.y: Christmas",
          beside("Error!!!!", "Screen:  XMAS.ANS"), " 253"], first_row=7),
    Case("a screen with neither extension, unpacked and removed again", unknown_extension, 252,
         ["  Inflating: XMAS.TXT", beside("Error, nothing was copied.", "Holiday: Christmas"),
          beside("Error!!!!", "Screen:  XMAS.TXT"), " 252"], first_row=7),
    Case("a read-only old target", read_only_target, 75,
         after_banner(*report(75), screen="XMAS.ANS"), first_row=7, unprivileged=True),
    Case("a target directory that takes no new file", read_only_target_directory, 75,
         ["  Inflating: XMAS.ANS", beside("Error!!!!", "Holiday: Christmas"),
          beside(" 75", "Screen:  XMAS.ANS")], first_row=7, unprivileged=True),
    # Screen file fields that are no plain file name: refused before anything
    # is deleted, unpacked or copied. The console shows code page 437.
    Case("screen file climbing out with ../", bad_screen("../../X.ANS"), 64,
         refused("../../X.ANS"), first_row=7),
    Case("screen file climbing out with ..\\", bad_screen("..\\..\\X.ANS"), 64,
         refused("..\\..\\X.ANS"), first_row=7),
    Case("screen file with a backslash", bad_screen("bbs\\X.ANS"), 64, refused("bbs\\X.ANS"),
         first_row=7),
    Case("screen file with a wildcard", bad_screen("*.ANS"), 64, refused("*.ANS"), first_row=7),
    Case("screen file with a drive", bad_screen("C:X.ANS"), 64, refused("C:X.ANS"),
         first_row=7),
    Case("screen file with a control character", bad_screen("X\x01.ANS"), 64,
         refused("X\u263a.ANS"), first_row=7),
    Case("screen file with a tab, which would split the command", bad_screen("X\t.ANS"), 64,
         refused("X\u25cb.ANS"), first_row=7),
    Case("screen file with an escape sequence", bad_screen("\x1b[2J.ANS"), 64,
         refused("\u2190[2J.ANS"), first_row=7),
    Case("screen file ..", bad_screen(".."), 64, refused(".."), first_row=7),
    # The printer
    Case("a printer that cannot be opened", good_board, 24,
         ["How would you like them sorted?", "  [1] By Date", "  [2] By Name",
          "  [3] Who cares (Database order)? 1", "", "SEND TO PRINTER?? y"] + report(24),
         args=("-LIST",), stdin=b"1\ny\n", env={"FESTON_PRINTER": "/nonexistent-dir/x"}),
]

# A pipe, a device or a directory where a file is read: refused by what it
# is, never opened (a pipe with no writer would hang the run), the board kept.
NO_PLAIN_FILE = [("FESTON.INI", False, 1), ("FESTON.DAT", False, 1),
                 ("screens/HOLIDAY.ZIP", False, 7), ("screens/XMAS.ANS", True, 7)]
for _name, _loose, _row in NO_PLAIN_FILE:
    for _kind in NOT_A_FILE:
        CASES.append(Case("%s: %s" % (_kind, _name), no_plain_file(_name, _kind, _loose), 75,
                          report(75) if _row == 1 else after_banner(*report(75), screen="XMAS.ANS"),
                          first_row=_row))

# The one line on standard error of each failing case, naming the whole path
# it is about ({board} is the board directory), and of the good runs that
# have something to say; any other good run writes nothing.
STANDARD_ERROR = {
    "FESTON.INI missing": "{board}/FESTON.INI: no such file",
    "FESTON.INI empty: absent, but kept": "{board}/FESTON.INI: empty, which counts as no file",
    "FESTON.INI of 12 lines": "{board}/FESTON.INI: 12 lines read, 13 needed",
    "FESTON.INI of 12 lines with LF line ends": "{board}/FESTON.INI: 12 lines read, 13 needed",
    "FESTON.INI read-only, with a LAST= to save": "{board}/FESTON.INI: read-only",
    "a directory named FESTON.INI": "{board}/FESTON.INI: is a directory",
    "FESTON.DAT missing": "{board}/FESTON.DAT: no such file",
    "FESTON.DAT cut short inside the Christmas record":
        "{board}/FESTON.DAT: 86 bytes: 1 whole 56-byte record and 30 bytes more; it looks cut "
        "short: copy it again, or build it anew with feston-dat build",
    "FESTON.DAT shorter than one record":
        "{board}/FESTON.DAT: 30 bytes, less than one 56-byte record; it looks cut short: copy it "
        "again, or build it anew with feston-dat build",
    "FESTON.DAT sent in text mode, LF turned into CR LF":
        "{board}/FESTON.DAT: 169 bytes: 3 whole 56-byte records and 1 byte more; it looks like a "
        "transfer in text (ASCII) mode turned its LF bytes into CR LF: send it again in binary "
        "mode",
    # The run goes on, and says that the file holds fewer records than it counts.
    "FESTON.DAT counting 30000 records in a file of 2":
        "{board}/FESTON.DAT: record 1 counts 30000 records, but the file holds 2; records 3 to "
        "999 are taken as empty",
    "TARGETPATH with a blank before the =, which is no setting":
        "{board}/FESTON.INI:6: `TARGETPATH = bbs` is not read as TARGETPATH= (a blank stands "
        "before the =), so it is unset, which would be the root directory /: write "
        "`TARGETPATH=bbs`",
    "TARGETPATH empty":
        "{board}/FESTON.INI:6: TARGETPATH= is empty, which would be the root directory /: write "
        "TARGETPATH=. for the board directory itself, or name the directory",
    "SOURCEPATH unset":
        "{board}/FESTON.INI: no line sets SOURCEPATH=, which would be the root directory /: "
        "write SOURCEPATH=. for the board directory itself, or name the directory",
    "a target name with an extension":
        "{board}/FESTON.INI:2: `TARGETFILE1=WELCOME.ANS` has an extension, and feston adds ANSI= "
        "and ASCII= to it (WELCOME.ANS.ANS): write `TARGETFILE1=WELCOME`",
    "a target name with a path":
        "{board}/FESTON.INI:2: `TARGETFILE1=bbs/WELCOME` holds a path, but a target is a file "
        "name in TARGETPATH=: write its directory in TARGETPATH= and the name alone here",
    "a target that is a screen of the database in SOURCEPATH":
        "{board}/screens/DEFAULT.ANS is the screen of record 1 (Default Screen) in SOURCEPATH=, "
        "which is the directory of TARGETPATH= too: a run would overwrite it for good; give "
        "TARGETPATH= a directory of its own",
    # A good run that keeps a target's old files says why.
    "no holiday, and the default screen is off":
        "{board}/bbs/WELCOME: no screen today (the default screen of record 1 is off), so its "
        "old files stay",
    "no holiday, and the default screen names no file":
        "{board}/bbs/WELCOME: no screen today (the default screen of record 1 names no screen "
        "file), so its old files stay",
    "no holiday, and SEQUENCE=3 picks no default":
        "{board}/bbs/WELCOME: no screen today (SEQUENCE= is neither 0, 1 nor 2, and picks no "
        "default screen), so its old files stay",
    "no holiday, and SEQUENCE=1 picks from an empty pool":
        "{board}/bbs/WELCOME: no screen today (SEQUENCE= picks from the default pool, and no "
        "record is a pool screen), so its old files stay",
    "an empty archive: absent, but kept":
        "{board}/screens/HOLIDAY.ZIP: empty, which counts as no file",
    "an empty screen file: absent, but kept":
        "{board}/screens/XMAS.ANS: empty, which counts as no file",
    "FESTON.DAT empty: absent, but kept": "{board}/FESTON.DAT: empty, which counts as no file",
    "SOURCEPATH that does not exist": "{board}/nowhere/: no such directory",
    "an archive that is not a zip: nothing unpacked, then the screen is missing":
        "{board}/screens/XMAS.ANS: no such file, and {board}/screens/HOLIDAY.ZIP did not give it",
    "TARGETPATH that does not exist": "{board}/nowhere/: no such directory",
    "an archive that does not exist": "{board}/screens/HOLIDAY.ZIP: no such file",
    "a screen the archive does not hold":
        "{board}/screens/XMAS.ANS: no such file, and {board}/screens/HOLIDAY.ZIP did not give it",
    "a screen with neither extension, unpacked and removed again":
        "{board}/screens/XMAS.TXT: the extension is neither ANSI= .ANS nor ASCII= .ASC",
    "a read-only old target": "{board}/bbs/WELCOME.ASC: read-only",
    "a target directory that takes no new file": "{board}/bbs/: read-only directory",
    "a printer that cannot be opened": "printer /nonexistent-dir/x: no such device",
    "a sparse loose screen of 20 GB": "{board}/screens/XMAS.ANS: 20000000000 bytes, more than "
                                      "the 64 MiB of screens a run takes in all",
    "a member that inflates past the size it declares":
        "{board}/screens/XMAS.ANS: no such file, and {board}/screens/HOLIDAY.ZIP did not give it "
        "(damaged member)",
    "the day's members past the 64 MiB of a run":
        "{board}/screens/NATIV.ANS: no such file, and {board}/screens/HOLIDAY.ZIP did not give it "
        "(member past the 64 MiB a run unpacks in all)",
}
for _name, _loose, _row in NO_PLAIN_FILE:
    for _kind, _said in NOT_A_FILE.items():
        STANDARD_ERROR["%s: %s" % (_kind, _name)] = "{board}/%s: %s" % (_name, _said)
for _case in CASES:
    if _case.status == 64:
        # The field as the database holds it, control bytes as \xNN.
        shown = "".join(ch if " " <= ch < "\x7f" else "\\x%02X" % ord(ch)
                        for ch in _case.setup.screen_file)
        STANDARD_ERROR[_case.why] = ("{board}/FESTON.DAT: the screen file %s of Christmas is "
                                     "not a plain file name in SOURCEPATH" % shown)


def unprivileged_prefix():
    """The command words that run a program as a user who may not write a
    read-only file: none when we are not root."""
    if os.geteuid() != 0:
        return []
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        raise AssertionError("running as root without setpriv (util-linux): the read-only cases "
                             "cannot be shown; scripts/install-deps.sh installs it")
    return [setpriv, "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]


class BadInputTest(unittest.TestCase):
    def run_case(self, case):
        board = ParentedBoard()
        self.addCleanup(board.cleanup)
        case.setup(board)
        before = snapshot(board.dir)
        outside = board.outside()
        prefix = unprivileged_prefix() if case.unprivileged else []
        if prefix:
            # The user must reach the board and run the binary, or the case
            # would show some other refusal.
            reach = subprocess.run(prefix + ["test", "-r", board.path("FESTON.DAT")])
            self.assertEqual(0, reach.returncode, "uid %d cannot read the board" % NOBODY)

        before_owners = owners(board.dir)
        if case.day and not case.args and not case.env:
            self.check_day_foretells(board, case, prefix, before)

        if case.check:
            self.check_finds_no_error(board, prefix, before)

        result = board.run(*case.args, date=case.date, stdin=case.stdin, env=case.env,
                           prefix=prefix)

        self.assertEqual(case.status, result.status, result)
        lines = result.text.rstrip("\n").split("\n")
        self.assertEqual(case.report, lines[case.first_row - 1:], result)
        self.assertEqual(1 if case.status else 0,
                         sum(line.startswith("Error!!!!") for line in lines), result)
        # A failure says on standard error what it is about, in one line;
        # the screen shows the same as ever.
        said = STANDARD_ERROR.get(case.why)
        if case.status != 0:
            self.assertIsNotNone(said, case.why)
        self.assertEqual("feston: %s\n" % said.format(board=board.dir) if said else "",
                         result.err.decode("utf-8", errors="replace"), result)

        expected = contents(before)
        for name, data in case.changes.items():
            name = os.path.join(*name.split("/"))
            if data is None:
                self.assertIn(name, expected, "the case removes a file it never made")
                del expected[name]
            else:
                expected[name] = data
        after = snapshot(board.dir)
        self.assertEqual(sorted(expected), sorted(after), "the board's files\n%r" % result)
        after_owners = owners(board.dir)
        for name, (content, mode) in after.items():
            self.assertEqual(expected[name], content, name)
            # A file the run leaves in place, or replaces, keeps its mode (the
            # read-only one too) and its owner, unless the case says otherwise.
            if name in before:
                self.assertEqual(case.modes.get(name.replace(os.sep, "/"), before[name][1]),
                                 mode, name)
                self.assertEqual(before_owners[name], after_owners[name], name)
        self.assertEqual(outside, board.outside(), "a file outside the board changed")

    def check_day_foretells(self, board, case, prefix, before):
        """feston-dat day, the dry run of the same day, names the code the run
        ends with (or none) and what a good run says on standard error, and
        changes nothing."""
        if not (os.path.isfile(board.path("FESTON.INI")) and
                os.path.isfile(board.path("FESTON.DAT"))):
            return
        day = board.run("day", case.date, date=case.date, binary=FESTON_DAT, prefix=prefix)
        self.assertEqual(before, snapshot(board.dir), "feston-dat day changed the board")
        foretold = "the run would end with failure code %d:" % case.status
        if case.status:
            self.assertIn(foretold, day.text, day)
            if case.status == 251:
                # Refused before the installation: no command, no DEL /WELCOME.ANS.
                self.assertNotIn("commands:", day.text, day)
        else:
            self.assertNotIn("the run would end with failure code", day.text, day)
            said = STANDARD_ERROR.get(case.why)
            if said:
                self.assertIn("the run would say on standard error: feston: " +
                              said.format(board=board.dir), day.text, day)

    def check_finds_no_error(self, board, prefix, before):
        """feston-dat check, as the user the run is, finds in the board no
        error (the warnings of the small board are no matter) and changes
        nothing."""
        check = board.run("check", board.path("FESTON.DAT"), board.path("FESTON.INI"),
                          date=CHRISTMAS, binary=FESTON_DAT, prefix=prefix)
        self.assertEqual(before, snapshot(board.dir), "feston-dat check changed the board")
        self.assertEqual(0, check.status, check)
        self.assertRegex(check.text.rstrip("\n").split("\n")[-1], r"^check: 0 errors, ", check)
        self.assertNotIn("read-only", check.text + check.err.decode(), check)

    def test_cases(self):
        for case in CASES:
            with self.subTest(case.why):
                self.run_case(case)


if __name__ == "__main__":
    unittest.main()

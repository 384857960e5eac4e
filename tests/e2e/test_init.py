"""End-to-end tests of feston-dat init: a board of each software, laid out as
its documentation describes, set up in one command; the board's own files
untouched; and feston's daily run on the result.
"""

import os
import pwd
import shutil
import stat
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from board import (FESTON_BIN, FESTON_BUILD, BoardTest, check_run, dated,  # noqa: E402
                   program_env, tree)

FESTON_DAT = os.path.join(FESTON_BUILD, "feston-dat")

LOGON_ANS = "\x1b[1;33mWelcome to the board\x1b[0m\r\n"
LOGON_ASC = "Welcome to the board\r\n"

# Each software's files, as its documentation lays them out: the file it is
# recognised by, its logon screen with the variants it picks between, and
# other screens init must leave alone. (Name, files, expected settings.)
LAYOUTS = [
    ("synchronet", {
        "ctrl/main.ini": "[System]\n",
        "text/answer.msg": "Connected\r\n",
        "text/menu/logon.ans": LOGON_ANS,
        "text/menu/logon.msg": LOGON_ASC,
        "text/menu/logon.asc": "Plain ASCII\r\n",
        "text/menu/main.msg": "Main menu\r\n",
    }, {"TARGETFILE1": "logon", "TARGETPATH": "../text/menu", "ANSI": "ans", "ASCII": "msg"}),
    ("mystic", {
        "mystic.dat": "\x00\x01",
        "themes/default/text/login1.ans": LOGON_ANS,
        "themes/default/text/login1.asc": LOGON_ASC,
        "themes/default/text/prelogin.ans": "Before login\r\n",
    }, {"TARGETFILE1": "login1", "TARGETPATH": "../themes/default/text", "ANSI": "ans",
        "ASCII": "asc"}),
    ("enigma", {
        "config/config.hjson": "{ general: { boardName: Test } }\n",
        "art/general/CONNECT1.ANS": "Connected\r\n",
        "art/themes/luciano_blocktronics/WELCOME.ANS": LOGON_ANS,
        "art/themes/luciano_blocktronics/WELCOME.ASC": LOGON_ASC,
    }, {"TARGETFILE1": "WELCOME", "TARGETPATH": "../art/themes/luciano_blocktronics",
        "ANSI": "ANS", "ASCII": "ASC"}),
    ("wwiv", {
        "wwiv.ini": "[WWIV]\n",
        "gfiles/welcome.msg": "Welcome\r\n",
        "gfiles/logon.ans": LOGON_ANS,
        "gfiles/logon.msg": LOGON_ASC,
    }, {"TARGETFILE1": "logon", "TARGETPATH": "../gfiles", "ANSI": "ans", "ASCII": "msg"}),
    ("plain", {
        "WELCOME.ANS": LOGON_ANS,
        "WELCOME.ASC": LOGON_ASC,
        "NEWS.ANS": "News\r\n",
    }, {"TARGETFILE1": "WELCOME", "TARGETPATH": "..", "ANSI": "ANS", "ASCII": "ASC"}),
]


def run(command, cwd, date):
    env = program_env(dict(os.environ, TZ="UTC", LANG="C.UTF-8"))
    env.pop("LC_ALL", None)
    env.pop("LC_TIME", None)
    return check_run(subprocess.run(dated(date, command), cwd=cwd, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, env=env, timeout=60, text=True))


def init(*args, cwd, date="2026-12-01"):
    return run([FESTON_DAT, "init"] + list(args), cwd, date)


def without(entries, prefix):
    return {k: v for k, v in entries.items() if k != prefix and not k.startswith(prefix + "/")}


class InitTest(BoardTest):
    def lay(self, files):
        for name, text in files.items():
            self.board.write(name, text)
        # A board whose screens are group-writable, as a board's group edits them.
        for name in files:
            os.chmod(self.board.path(name), 0o664)

    def each_layout(self):
        """Each software's layout in turn, on a fresh board."""
        for software, files, expected in LAYOUTS:
            with self.subTest(software=software):
                self.board.cleanup()
                os.makedirs(self.board.dir)
                self.lay(files)
                yield software, expected

    def settings(self):
        lines = self.board.read("feston/FESTON.INI").decode("cp437").split("\r\n")
        return lines, dict(line.split("=", 1) for line in lines if "=" in line
                           and not line.startswith(";"))

    def test_a_dry_run_lists_what_it_would_write_and_changes_nothing(self):
        for _software, expected in self.each_layout():
            before = tree(self.board.dir)
            done = init("--country", "US", "--dry-run", ".", cwd=self.board.dir)
            self.assertEqual(0, done.returncode, done.stdout + done.stderr)
            self.assertEqual(before, tree(self.board.dir))
            self.assertIn("Would write in %s/feston:" % os.path.realpath(self.board.dir),
                          done.stdout)
            self.assertIn("TARGETFILE1=%s\n" % expected["TARGETFILE1"], done.stdout)
            self.assertIn("off XMAS.ANS\n", done.stdout)
            self.assertIn("Dry run: nothing written.", done.stdout)

    def test_each_software_is_set_up_checked_and_left_as_it_was(self):
        for software, expected in self.each_layout():
            before = tree(self.board.dir)
            done = init("--country", "US", ".", cwd=self.board.dir)
            self.assertEqual(0, done.returncode, done.stdout + done.stderr)
            self.assertIn("check: 0 errors, 0 warnings", done.stdout)
            self.assertEqual(before, without(tree(self.board.dir), "feston"),
                             "the board's own files, byte for byte, with their modes")
            lines, values = self.settings()
            self.assertEqual(14, len(lines), "13 lines, each ended by CR LF")
            self.assertEqual("", lines[13])
            for key, value in expected.items():
                self.assertEqual(value, values[key], key)
            self.assertEqual(("screens", "0", "0", ""),
                             (values["SOURCEPATH"], values["SEQUENCE"], values["LAST"],
                              values["ARCHIVE"]))
            self.assertIn(";SOFTWARE=%s" % software, lines)
            # The board's screen, kept in screens/ as the default.
            target = os.path.normpath(os.path.join("feston", expected["TARGETPATH"]))
            base = expected["TARGETFILE1"]
            for extension in (expected["ANSI"], expected["ASCII"]):
                name = "%s.%s" % (base, extension)
                self.assertEqual(self.board.read(os.path.join(target, name)),
                                 self.board.read("feston/screens/" + name))
                self.assertEqual(0o664, stat.S_IMODE(
                    os.stat(self.board.path("feston/screens/" + name)).st_mode))
            rules = self.board.read("feston/holidays.rules").decode()
            self.assertIn("default | The board's own screen | %s.%s\n"
                          % (base, expected["ANSI"]), rules)
            self.assertIn("\ninclude /", rules)
            self.assertIn("/US.rules\n", rules)
            self.assertIn("\noff XMAS.ANS\n", rules)
            self.assertRegex(done.stdout, r"record \d+ \(Christmas Day\) is off, waiting for its "
                             r"screen")
            # A second init is refused and changes nothing.
            after = tree(self.board.dir)
            again = init("--country", "US", ".", cwd=self.board.dir)
            self.assertEqual(1, again.returncode)
            self.assertIn("already holds FESTON.INI", again.stderr)
            self.assertEqual(after, tree(self.board.dir))

    def test_the_daily_run_installs_the_holiday_and_puts_the_board_back(self):
        self.lay(LAYOUTS[0][1])
        self.assertEqual(0, init("--country", "US", ".", cwd=self.board.dir).returncode)
        feston = self.board.path("feston")
        own = {name: self.board.read("text/menu/" + name) for name in ("logon.ans", "logon.msg")}

        def swap(date):
            done = run([FESTON_BIN], feston, date)
            self.assertEqual(0, done.returncode, done.stdout + done.stderr)
            return {name: self.board.read("text/menu/" + name) for name in own}

        # Christmas waits for its screen: the board keeps its own.
        self.assertEqual(own, swap("2026-12-25"))
        self.board.write("feston/screens/XMAS.ANS", "\x1b[32mMerry Christmas\x1b[0m\r\n")
        self.board.write("feston/screens/XMAS.MSG", "Merry Christmas\r\n")
        rules = self.board.read("feston/holidays.rules").replace(b"\noff XMAS.ANS\n",
                                                                 b"\non XMAS.ANS\n")
        self.board.write("feston/holidays.rules", rules)
        built = run([FESTON_DAT, "build", "holidays.rules", "-o", "FESTON.DAT"], feston,
                    "2026-12-24")
        self.assertEqual(0, built.returncode, built.stderr)
        checked = run([FESTON_DAT, "check", "FESTON.DAT"], feston, "2026-12-24")
        self.assertNotIn("Christmas Day) is off", checked.stdout)
        self.assertEqual({"logon.ans": b"\x1b[32mMerry Christmas\x1b[0m\r\n",
                          "logon.msg": b"Merry Christmas\r\n"}, swap("2026-12-25"))
        self.assertEqual(own, swap("2026-12-27"))
        self.assertEqual({"logon.asc": b"Plain ASCII\r\n"},
                         {"logon.asc": self.board.read("text/menu/logon.asc")})

    def test_a_feston_directory_prepared_beforehand_is_taken_as_it_is(self):
        self.lay(LAYOUTS[3][1])
        self.board.write("feston/screens/logon.msg", "Not the board's\r\n")
        done = init("--country", "US", ".", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn("feston/screens/logon.msg is there already and is not a copy of "
                      "gfiles/logon.msg", done.stderr)
        self.assertEqual(["screens"], os.listdir(self.board.path("feston")))
        # The same bytes are the copy; a screen drawn already turns its holidays on.
        shutil.copy(self.board.path("gfiles/logon.msg"), self.board.path("feston/screens"))
        self.board.write("feston/screens/XMAS.ANS", "Merry Christmas\r\n")
        done = init("--country", "US", ".", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertIn("screens/logon.msg (there already, with the same bytes)", done.stdout)
        rules = self.board.read("feston/holidays.rules").decode()
        self.assertNotIn("off XMAS.ANS", rules)
        self.assertIn("\noff JULY4.ANS\n", rules)
        # Drawn in ANSI alone, it leaves callers on ASCII an empty screen.
        self.assertRegex(done.stdout, r'warning: record \d+ \(Christmas Day\) screen file '
                         r'"XMAS.ANS" has no ASCII variant "XMAS.msg" in screens/')
        self.assertIn("check: 0 errors, 1 warning", done.stdout)
        self.assertEqual(b"Merry Christmas\r\n", self.board.read("feston/screens/XMAS.ANS"))

    def test_a_board_it_cannot_tell_gets_the_options_that_work(self):
        self.lay({"files/MAIN.ANS": LOGON_ANS, "files/MAIN.ASC": LOGON_ASC, "notes.txt": "x\n"})
        done = init("--country", "DE", ".", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn("no board software recognised", done.stderr)
        self.assertIn("--screens DIR --targets NAME", done.stderr)
        self.assertFalse(self.board.exists("feston"))
        done = init("--country", "DE", "--screens", "files", "--targets", "MAIN", ".",
                    cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stdout + done.stderr)
        self.assertIn("check: 0 errors, 0 warnings", done.stdout)
        _, values = self.settings()
        self.assertEqual(("MAIN", "../files", "ANS", "ASC"),
                         (values["TARGETFILE1"], values["TARGETPATH"], values["ANSI"],
                          values["ASCII"]))

    def test_a_country_it_does_not_know_lists_the_choices(self):
        self.lay(LAYOUTS[4][1])
        for args in (["--country", "XX"], []):
            done = init(*(args + ["."]), cwd=self.board.dir)
            self.assertEqual(2, done.returncode)
            self.assertRegex(done.stderr, r"\(one of AD .* DE .* DK .* US .*\)")
        self.assertFalse(self.board.exists("feston"))
        # The code in any letter case.
        done = init("--country", "de", "--dry-run", ".", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        self.assertIn("/DE.rules\n", done.stdout)

    def test_what_the_board_shows_in_the_screens_place_is_named(self):
        files = dict(LAYOUTS[1][1])
        files["themes/default/text/login1.1.ans"] = "Another welcome\r\n"
        self.lay(files)
        done = init("--country", "US", "--dry-run", ".", cwd=self.board.dir)
        self.assertIn("warning: themes/default/text/login1.1.ans is shown at random in the place "
                      "of themes/default/text/login1", done.stdout)

    def test_a_link_planted_in_the_feston_directory_is_never_written_through(self):
        self.lay(LAYOUTS[3][1])
        elsewhere = self.board.mkdir("elsewhere")
        self.board.mkdir("feston")
        os.symlink(elsewhere, self.board.path("feston/screens"))
        done = init("--country", "US", ".", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn("is not a directory of its own", done.stderr)
        os.remove(self.board.path("feston/screens"))
        os.symlink(os.path.join(elsewhere, "FESTON.DAT"), self.board.path("feston/FESTON.DAT"))
        done = init("--country", "US", ".", cwd=self.board.dir)
        self.assertEqual(1, done.returncode)
        self.assertIn("already holds FESTON.DAT", done.stderr)
        self.assertEqual([], os.listdir(elsewhere))
        self.assertEqual(["FESTON.DAT"], os.listdir(self.board.path("feston")))

    @unittest.skipUnless(os.geteuid() == 0, "only root gives files to another user")
    def test_run_as_root_the_files_belong_to_the_boards_owner(self):
        self.lay(LAYOUTS[2][1])
        # The whole board is the owner's, as a run that acts as the owner needs it.
        for root, dirs, files in os.walk(self.board.dir):
            for name in [root] + [os.path.join(root, entry) for entry in dirs + files]:
                os.lchown(name, 65534, 65534)
        done = init("--country", "US", ".", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        for name in ("feston", "feston/screens", "feston/FESTON.INI", "feston/FESTON.DAT",
                     "feston/holidays.rules", "feston/screens/WELCOME.ANS"):
            info = os.lstat(self.board.path(name))
            self.assertEqual((65534, 65534), (info.st_uid, info.st_gid), name)
        try:
            owner = pwd.getpwuid(65534).pw_name
        except KeyError:
            owner = "uid 65534"
        self.assertIn("to the crontab of %s " % owner, done.stdout)

    def test_the_daily_run_is_enabled_with_the_units_instance_name(self):
        self.lay(LAYOUTS[4][1])
        board = self.board.mkdir("my-bbs")
        for name in ("WELCOME.ANS", "WELCOME.ASC"):
            shutil.copy(self.board.path(name), board)
        done = init("--country", "US", "my-bbs", cwd=self.board.dir)
        self.assertEqual(0, done.returncode, done.stderr)
        feston = os.path.join(os.path.realpath(board), "feston")
        instance = None
        if shutil.which("systemd-escape"):
            instance = subprocess.run(["systemd-escape", "--path", feston],
                                      stdout=subprocess.PIPE, text=True, check=True).stdout.strip()
            self.assertIn("sudo systemctl enable --now 'feston@%s.timer'" % instance, done.stdout)
        self.assertIn("5 0 * * *  cd %s && " % feston, done.stdout)
        self.assertIn("/feston >>feston.log 2>&1\n", done.stdout)


if __name__ == "__main__":
    unittest.main()

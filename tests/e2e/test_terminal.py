"""The console of the real binary: on a terminal (tmux) and through a pipe."""

import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board  # noqa: E402


class TerminalTest(board.BoardTest):
    """Runs on an 80 x 25 tmux terminal."""

    def run_on_terminal(self, *args, **kwargs):
        terminal = board.Terminal(self.board.dir, args, **kwargs)
        self.addCleanup(terminal.close)
        return terminal.wait_for("STATUS=")

    def test_missing_config_report_comes_above_the_shell(self):
        screen = self.run_on_terminal()
        self.assertEqual("Feston.ini does not exist.", screen[0].rstrip(), screen)
        self.assertEqual("Error!!!!", screen[1].rstrip(), screen)
        self.assertEqual(" 255", screen[2].rstrip(), screen)
        status_row = next(i for i, line in enumerate(screen) if line.startswith("STATUS="))
        self.assertEqual("STATUS=255", screen[status_row].rstrip())
        # What the shell shows afterwards comes below the report, not over it.
        self.assertGreater(status_row, 2)
        self.assertTrue(all(not line.strip() for line in screen[3:status_row]), screen)

    def test_terminal_settings_are_restored(self):
        record = self.board.path("stty")
        self.run_on_terminal(stty_record=record)
        self.assert_same_settings(record)

    def make_listing_board(self, holidays=30):
        # A listing longer than a screen, so that it pauses for a key.
        self.board.ini(["BBS=Test Board", "TARGETFILE1=WELCOME", "TARGETFILE2=",
                        "TARGETFILE3=", "SOURCEPATH=SCREENS", "TARGETPATH=BOARD",
                        "SEQUENCE=0", "LAST=0", "ARCHIVE=", "ANSI=ANS", "ASCII=ASC",
                        "; remarks fill the", "; thirteen lines"])
        first = board.with_count(board.record("Default Screen", "DEFAULT.ANS", 4), holidays + 1)
        self.board.dat([first] + [board.record("Holiday %02d" % k, "HOLIDAY.ANS", 1, 1 + k % 12,
                                               1 + k % 28) for k in range(holidays)])

    def leave_listing_at_the_pause(self, key):
        """Lists by date on the screen, presses `key` at the first pause and
        returns the shell's STATUS line once the program has ended."""
        self.make_listing_board()
        record = self.board.path("stty")
        terminal = board.Terminal(self.board.dir, ("-LIST",), stty_record=record)
        self.addCleanup(terminal.close)
        terminal.wait_for("Who cares")
        terminal.send("1", "Enter")
        terminal.wait_for("SEND TO PRINTER?")
        terminal.send("n", "Enter")
        terminal.wait_for("PRESS ANY KEY")
        terminal.send(key)
        screen = terminal.wait_for("STATUS=")
        self.assert_same_settings(record)
        return next(line.rstrip() for line in screen if line.startswith("STATUS="))

    def assert_same_settings(self, record):
        with open(record + ".before") as before, open(record + ".after") as after:
            self.assertEqual(before.read(), after.read())

    def test_pause_leaves_the_terminal_as_it_was(self):
        self.assertEqual("STATUS=0", self.leave_listing_at_the_pause("x"))

    def test_ctrl_c_at_the_pause_restores_the_terminal(self):
        # Ended by SIGINT, as an interrupted program should be.
        self.assertEqual("STATUS=130", self.leave_listing_at_the_pause("C-c"))

    def test_ctrl_z_and_fg_at_the_pause_keep_raw_mode(self):
        # A shell with job control, as a sysop's login has: Ctrl-Z stops the
        # program and gives the terminal back cooked, fg continues it in raw
        # mode, so that one key without Enter ends the pause. The shell often
        # takes the terminal back before the program's SIGTSTP handler runs;
        # the rounds give that race many chances, and every one must pass.
        self.make_listing_board()
        for round_number in range(1, 31):
            try:
                self.ctrl_z_round(round_number)
            except AssertionError as failure:
                raise AssertionError("round %d of 30: %s" % (round_number, failure)) from None

    def test_ctrl_z_and_bg_leave_the_shell_its_terminal_cooked(self):
        # Continued in the background, the program waits at its pause without
        # making the shell's terminal raw; fg then gives it raw mode again.
        self.make_listing_board()
        self.ctrl_z_round(1, background=True)

    def ctrl_z_round(self, round_number, background=False):
        record = self.board.path("stty%d" % round_number)
        terminal = board.Terminal(self.board.dir, stty_record=None, shell=True)
        self.addCleanup(terminal.close)
        # One job for the shell: its status line comes only once the program
        # has ended, not when it stops. The line is spelled so that the
        # typed command does not show it.
        program = board.dated_shell("2026-12-25", [board.FESTON_BIN, "-LIST"])
        terminal.type_line("stty -g > '%s.before'; sh -c \"%s; echo FINISHED_$((6*7))=\\$?\"" % (
            record, program))
        terminal.wait_for("Who cares")
        terminal.send("1", "Enter")
        terminal.wait_for("SEND TO PRINTER?")
        terminal.send("n", "Enter")
        terminal.wait_for("PRESS ANY KEY")
        terminal.send("C-z")
        terminal.wait_for("Stopped")
        # The shell says Stopped as soon as the sh around the program stops;
        # the program itself stops at the end of its SIGTSTP handler. A fg
        # sent before that would continue it before it stops, and it would
        # then stop for good.
        self.wait_for_states(terminal, lambda states: all(state == "T" for state in states),
                             "the program did not stop")
        terminal.type_line("stty -g > '%s.after'" % record)
        self.wait_for_file(record + ".after")
        self.assert_same_settings(record)
        if background:
            terminal.type_line("bg")
            self.wait_for_states(terminal, lambda states: "T" not in states,
                                 "the program did not go on in the background")
            # It polls for its key all the while; a command the shell runs
            # meanwhile finds the terminal as the shell set it (at its prompt
            # the shell's line editor has modes of its own).
            terminal.type_line("sleep 0.5; stty -g > '%s.after'" % record)
            self.wait_for_file(record + ".after", after=os.path.getmtime(record + ".after"))
            self.assert_same_settings(record)
        terminal.type_line("fg")
        terminal.wait_for("PRESS ANY KEY")
        # The pause line is on the screen from before the stop: wait until the
        # continued program has the terminal in raw mode again, or the key
        # could reach a terminal still cooked (and the shell) under load.
        self.wait_for_raw_mode(terminal)
        terminal.send("x")
        screen = terminal.wait_for("FINISHED_42=")
        self.assertIn("FINISHED_42=0", [line.rstrip() for line in screen])
        terminal.close()

    def wait_for_states(self, terminal, wanted, message):
        """Waits until the process states of the program running in the
        board directory (from /proc) are as `wanted` says; a failure shows
        where each process waits, and the screen."""
        deadline = time.time() + 20
        while True:
            states = []
            waits = []
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    if os.readlink("/proc/%s/cwd" % pid) != self.board.dir:
                        continue
                    with open("/proc/%s/cmdline" % pid, "rb") as f:
                        words = f.read().split(b"\0")
                    if os.path.basename(board.FESTON_BIN).encode() not in [
                            os.path.basename(word) for word in words[:1]]:
                        continue
                    with open("/proc/%s/stat" % pid) as f:
                        states.append(f.read().rsplit(")", 1)[1].split()[0])
                    with open("/proc/%s/wchan" % pid) as f:
                        waits.append(f.read())
                except OSError:
                    continue
            if states and wanted(states):
                return
            self.assertLess(time.time(), deadline, "%s: %r in %r; screen:\n%s" % (
                message, states, waits, "\n".join(terminal.capture())))
            time.sleep(0.02)

    def terminal_settings(self, terminal):
        """The words of stty -a for the terminal's pane."""
        tty = subprocess.run(["tmux", "-L", terminal.session, "display", "-p", "-t",
                              terminal.session, "#{pane_tty}"], check=True,
                             stdout=subprocess.PIPE).stdout.decode().strip()
        return subprocess.run(["stty", "-F", tty, "-a"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL).stdout.decode().split()

    def wait_for_raw_mode(self, terminal):
        deadline = time.time() + 20
        while "-icanon" not in self.terminal_settings(terminal):
            self.assertLess(time.time(), deadline, "the terminal stayed cooked after fg")
            time.sleep(0.05)

    def wait_for_file(self, path, after=None):
        """Waits until `path` has been written (again, when `after` is the
        time it was last written)."""
        deadline = time.time() + 20
        while not (os.path.exists(path) and os.path.getsize(path) > 0 and
                   (after is None or os.path.getmtime(path) > after)):
            self.assertLess(time.time(), deadline, path)
            time.sleep(0.05)

    def test_report_is_drawn_in_the_colours_in_force(self):
        # Nothing has set a colour before the failure: light grey on black.
        terminal = board.Terminal(self.board.dir)
        self.addCleanup(terminal.close)
        terminal.wait_for("STATUS=")
        first_line = terminal.capture(escapes=True)[0]
        self.assertIn("Feston.ini does not exist.", first_line)
        before_text = first_line.split("Feston")[0]
        codes = set()
        for params in re.findall(r"\x1b\[([0-9;]*)m", before_text):
            codes.update(params.split(";"))
        self.assertTrue({"37", "40"} <= codes, repr(first_line))


class PipeTest(board.BoardTest):
    """Standard output a pipe, as under cron."""

    def test_output_has_no_escape_sequences(self):
        result = self.board.run()
        self.assertNotIn(b"\x1b", result.out, result)
        result = self.board.run("-LIST")
        self.assertNotIn(b"\x1b", result.out, result)

    def test_missing_config_report_as_plain_text(self):
        result = self.board.run()
        self.assertEqual(255, result.status, result)
        self.assertEqual(b"Feston.ini does not exist.\nError!!!!\n 255\n", result.out, result)

    def test_closed_input_does_not_hang_a_listing(self):
        result = self.board.run("-LIST", stdin=b"", timeout=30)
        self.assertNotIn(b"\x1b", result.out, result)


if __name__ == "__main__":
    unittest.main()

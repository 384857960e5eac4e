"""make demo's script through a pipe, as a newcomer's first look at it in a
log or a CI job: no escape sequence, no build chatter, the run and the
installed screen."""

import os
import subprocess
import unittest

from board import FESTON_BUILD, FESTON_SOURCE, libfaketime, program_env


class Demo(unittest.TestCase):
    def run_demo(self, date):
        env = program_env()
        env["DATE"] = date
        env["TZ"] = "UTC"
        return subprocess.run([os.path.join(FESTON_SOURCE, "scripts", "demo.sh"), FESTON_BUILD],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                              timeout=600)

    def test_christmas_through_a_pipe_is_plain_text(self):
        if libfaketime() is None:
            self.skipTest("libfaketime is not installed (scripts/install-deps.sh)")
        done = self.run_demo("2026-12-25")
        self.assertEqual(0, done.returncode, done.stderr.decode(errors="replace"))
        self.assertEqual(b"", done.stderr)
        self.assertNotIn(b"\x1b", done.stdout)
        text = done.stdout.decode("utf-8")
        self.assertIn("Today is...  Friday,  12 / 25 / 2026", text)
        self.assertIn("Holiday: Christmas Day", text)
        self.assertIn("Installed as ", text)
        self.assertIn("Merry Christmas from the Feston Demo Board", text)
        for chatter in ("gmake", "Entering directory", "%]", "cmake", "install-deps"):
            self.assertNotIn(chatter, text)
        # What is shown is what was installed, drawn as text.
        self.assertTrue(os.path.exists(os.path.join(FESTON_BUILD, "demo", "bbs", "WELCOME.ans")))


if __name__ == "__main__":
    unittest.main()

"""scripts/quiet-test.sh, which make test runs: on a small CMake project of
its own, the build's output is shown only when the build fails, the lines of
passing tests are left out, a failing test shows its output, and the status
is ctest's.
"""

import os
import shutil
import subprocess
import tempfile
import unittest

from board import FESTON_SOURCE

SCRIPT = os.path.join(FESTON_SOURCE, "scripts", "quiet-test.sh")
PROJECT = """cmake_minimum_required(VERSION 3.13)
project(fixture NONE)
message(STATUS "configure chatter")
enable_testing()
add_test(NAME passes COMMAND sh -c "echo passing output")
"""


@unittest.skipIf(shutil.which("cmake") is None or shutil.which("ctest") is None,
                 "cmake is not installed (scripts/install-deps.sh)")
class QuietSuiteTest(unittest.TestCase):
    def run_on(self, project):
        top = tempfile.mkdtemp(prefix="feston-quiet-")
        self.addCleanup(shutil.rmtree, top, True)
        with open(os.path.join(top, "CMakeLists.txt"), "w") as f:
            f.write(project)
        done = subprocess.run(["sh", SCRIPT, "out", "2"], cwd=top, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=120)
        return done, os.path.join(top, "out", "build.log")

    def test_what_is_shown(self):
        failing = 'add_test(NAME fails COMMAND sh -c "echo why it failed; exit 3")\n'
        cases = (
            # project, status, shown, not shown
            (PROJECT, 0, ["100% tests passed"], ["configure chatter", "passes", "Start"]),
            (PROJECT + failing, 8, ["***Failed", "why it failed", "fails (Failed)"],
             ["configure chatter", "passing output", "Test #1: passes"]),
            (PROJECT + 'add_custom_target(breaks ALL sh -c "echo the compiler says no; exit 1")\n',
             1, ["the compiler says no", "The build of out failed; the whole log is out/build.log"],
             ["Test project"]),
        )
        for project, status, shown, not_shown in cases:
            with self.subTest(status=status):
                done, log = self.run_on(project)
                self.assertEqual(status, done.returncode, done.stdout + done.stderr)
                both = done.stdout + done.stderr
                for text in shown:
                    self.assertIn(text, both)
                for text in not_shown:
                    self.assertNotIn(text, both)
                # Everything the build said is kept in its log.
                with open(log) as f:
                    self.assertIn("configure chatter", f.read())


if __name__ == "__main__":
    unittest.main()

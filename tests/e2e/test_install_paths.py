"""The manual pages and the README as installed name the paths of their
installation: scripts/install-paths.cmake, which the build runs on them,
for a package built for /usr and for the default /usr/local.
"""

import os
import shutil
import subprocess
import tempfile
import unittest

from board import FESTON_BUILD, FESTON_SOURCE

SCRIPT = os.path.join(FESTON_SOURCE, "scripts", "install-paths.cmake")
DOCS = ("man/feston.1", "man/feston-dat.1", "README.md")


def source(doc):
    with open(os.path.join(FESTON_SOURCE, doc), encoding="utf-8") as f:
        return f.read()


@unittest.skipIf(shutil.which("cmake") is None, "cmake is not installed (scripts/install-deps.sh)")
class InstallPathsTest(unittest.TestCase):
    def written(self, doc, bindir, datadir):
        top = tempfile.mkdtemp(prefix="feston-docs-")
        self.addCleanup(shutil.rmtree, top, True)
        out = os.path.join(top, os.path.basename(doc))
        subprocess.run(["cmake", "-DIN=" + os.path.join(FESTON_SOURCE, doc), "-DOUT=" + out,
                        "-DBINDIR=" + bindir, "-DDATADIR=" + datadir, "-P", SCRIPT],
                       check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        with open(out, encoding="utf-8") as f:
            return f.read()

    def test_a_package_for_usr_names_its_own_files(self):
        pages = {doc: self.written(doc, "/usr/bin", "/usr/share") for doc in DOCS}
        for doc, text in pages.items():
            self.assertNotIn("/usr/local/bin/feston", text, doc)
            self.assertNotIn("/usr/local/share/feston", text, doc)
        self.assertIn("5 0 * * *  cd /srv/bbs && /usr/bin/feston\n", pages["man/feston.1"])
        self.assertIn("include /usr/share/feston/holidays/DE.rules", pages["man/feston-dat.1"])
        self.assertIn("cd /srv/bbs && /usr/bin/feston >>", pages["README.md"])
        # A path of the reader's own stays as it is.
        self.assertIn("|/usr/local/bin/print-listing", pages["README.md"])
        # Nothing else changes.
        self.assertEqual(source("README.md").count("\n"), pages["README.md"].count("\n"))

    def test_the_build_writes_them_for_its_own_prefix(self):
        # The test build keeps the default prefix, so what it installs is
        # the source as it stands.
        cache = os.path.join(FESTON_BUILD, "CMakeCache.txt")
        with open(cache, encoding="utf-8") as f:
            if "CMAKE_INSTALL_PREFIX:PATH=/usr/local\n" not in f.read():
                self.skipTest("this build does not install under /usr/local")
        for doc in DOCS:
            with open(os.path.join(FESTON_BUILD, "installed", doc), encoding="utf-8") as f:
                self.assertEqual(source(doc), f.read(), doc)


if __name__ == "__main__":
    unittest.main()

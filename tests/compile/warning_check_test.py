#!/usr/bin/env python3
"""The test command's check for warnings (fail_on_warnings, scripts/lib/
compiler-warnings.sh) on a small project built with the real compiler, ninja
and cmake/CompilerLauncher.cmake.

A warning in a file of the project stops no build, but fails the check, and
still does when the next build has nothing to do or takes the object from the
compiler cache; a file from elsewhere is not the check's; a fixed file is not
blamed before its rebuild, and passes after it.

    warning_check_test.py CHECKOUT
"""
from __future__ import annotations

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = pathlib.Path(sys.argv.pop(1)).resolve()
CHECK = CHECKOUT / "scripts" / "lib" / "compiler-warnings.sh"

WARNING = "unused variable"
WARNS = "int Warns(int a) {\n  int unused = a;\n  return 0;\n}\n"
QUIET = "int Quiet(int a) { return a; }\n"


class WarningCheckTest(unittest.TestCase):
    def setUp(self) -> None:
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="orvatel-warning-check-"))
        self.addCleanup(shutil.rmtree, self.scratch)
        self.project = self.scratch / "project"
        self.project.mkdir()
        elsewhere = self.scratch / "elsewhere"
        elsewhere.mkdir()
        (elsewhere / "theirs.cpp").write_text(WARNS.replace("Warns", "Theirs"))
        (self.project / "warns.cpp").write_text(WARNS)
        (self.project / "quiet.cpp").write_text(QUIET)
        (self.project / "CMakeLists.txt").write_text(f"""cmake_minimum_required(VERSION 3.25)
project(warning_check LANGUAGES CXX)
include("{CHECKOUT}/cmake/CompilerLauncher.cmake")
add_library(ours STATIC warns.cpp quiet.cpp)
target_compile_options(ours PRIVATE -Wall)
add_library(theirs STATIC "{elsewhere}/theirs.cpp")
target_compile_options(theirs PRIVATE -Wall)
""")
        self.build = self.project / "build"
        # A compiler cache of the test's own, so that a hit is this test's hit,
        # and counted apart from the test command's.
        self.env = dict(os.environ, CCACHE_DIR=str(self.scratch / "ccache"))
        self.env.pop("CCACHE_STATSLOG", None)

    def configure_and_build(self) -> subprocess.CompletedProcess:
        subprocess.run(["cmake", "-S", str(self.project), "-B", str(self.build), "-G", "Ninja"],
                       env=self.env, check=True, capture_output=True)
        return self.build_again()

    def build_again(self) -> subprocess.CompletedProcess:
        return subprocess.run(["cmake", "--build", str(self.build)], env=self.env, capture_output=True, text=True)

    def check(self) -> subprocess.CompletedProcess:
        return subprocess.run(["bash", "-c", f'source "{CHECK}" && fail_on_warnings "$1"', "check", str(self.build)],
                              env=self.env, capture_output=True, text=True)

    def assert_blames_warns_only(self, check: subprocess.CompletedProcess) -> None:
        self.assertEqual(check.returncode, 1, check.stdout + check.stderr)
        self.assertIn("warns.cpp", check.stdout)
        self.assertIn(WARNING, check.stdout)
        self.assertNotIn("theirs.cpp", check.stdout)
        self.assertNotIn("quiet.cpp", check.stdout)

    def test_a_warning_fails_the_check_but_not_the_build(self) -> None:
        build = self.configure_and_build()
        self.assertEqual(build.returncode, 0, build.stdout + build.stderr)
        self.assertIn(WARNING, build.stdout)
        self.assert_blames_warns_only(self.check())

    def test_the_warning_still_counts_when_the_next_build_has_nothing_to_do(self) -> None:
        self.configure_and_build()
        again = self.build_again()
        self.assertIn("no work to do", again.stdout)
        self.assert_blames_warns_only(self.check())

    def test_the_warning_still_counts_when_the_object_comes_from_the_compiler_cache(self) -> None:
        if shutil.which("ccache") is None:
            self.skipTest("ccache is not installed")
        self.configure_and_build()
        shutil.rmtree(self.build)
        stats = self.scratch / "stats.log"
        self.env["CCACHE_STATSLOG"] = str(stats)
        self.configure_and_build()
        counters = stats.read_text().split()
        self.assertIn("direct_cache_hit", counters)
        self.assertNotIn("cache_miss", counters)
        self.assert_blames_warns_only(self.check())

    def test_a_fixed_file_passes_once_rebuilt_and_is_not_blamed_before(self) -> None:
        self.configure_and_build()
        (self.project / "warns.cpp").write_text(WARNS.replace("  int unused = a;\n", ""))
        before = self.check()
        self.assertEqual(before.returncode, 0, before.stdout)
        self.assertEqual(self.build_again().returncode, 0)
        after = self.check()
        self.assertEqual((after.returncode, after.stdout), (0, ""))

    def test_a_folder_that_is_no_build_fails_the_check(self) -> None:
        self.build.mkdir()
        check = self.check()
        self.assertEqual(check.returncode, 1)
        self.assertIn("no ninja build folder", check.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)

#!/usr/bin/env python3
"""cmake/compile-launcher, in front of a stand-in compiler and a stand-in ccache.

The compile goes through ccache when there is one, with ccache's base folder at
the checkout and the build folder not hashed, whatever the environment says;
without ccache the compiler runs as it is. The compiler's arguments reach it
unchanged, its exit status comes back, and what it says on standard error is
both shown and kept in OBJECT.diagnostics for a file of the checkout, emptied by
a compile that says nothing, and not kept for a file from elsewhere.

    launcher_test.py CHECKOUT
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
LAUNCHER = CHECKOUT / "cmake" / "compile-launcher"

# Writes its arguments, one a line, to $COMPILER_LOG; says $COMPILER_SAYS on
# standard error; makes the file after -o and exits $COMPILER_STATUS. Shell
# built-ins only: the tests run it with a PATH that holds no ccache.
FAKE_COMPILER = """#!/bin/sh
: >"$COMPILER_LOG"
out= prev=
for a in "$@"; do
  printf '%s\\n' "$a" >>"$COMPILER_LOG"
  if [ "$prev" = -o ]; then out=$a; fi
  prev=$a
done
if [ -n "$COMPILER_SAYS" ]; then printf '%s\\n' "$COMPILER_SAYS" >&2; fi
if [ "${COMPILER_STATUS:-0}" = 0 ]; then : >"$out"; fi
exit "${COMPILER_STATUS:-0}"
"""

# Writes the ccache settings it was started with to $CCACHE_LOG, then runs the
# compiler it was given, as ccache does on a miss.
FAKE_CCACHE = """#!/bin/sh
printf 'CCACHE_BASEDIR=%s\\nCCACHE_NOHASHDIR=%s\\nCCACHE_HASHDIR=%s\\n' "$CCACHE_BASEDIR" "$CCACHE_NOHASHDIR" "$CCACHE_HASHDIR" >"$CCACHE_LOG"
exec "$@"
"""


def write_program(path: pathlib.Path, text: str) -> pathlib.Path:
    path.write_text(text)
    path.chmod(0o755)
    return path


class LauncherTest(unittest.TestCase):
    def setUp(self) -> None:
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="orvatel-launcher-"))
        self.addCleanup(shutil.rmtree, self.scratch)
        self.compiler = write_program(self.scratch / "fake-c++", FAKE_COMPILER)
        # Only what the launcher and the stand-ins run: sh, cat, and ccache when asked.
        self.tools = self.scratch / "tools"
        self.tools.mkdir()
        for tool in ("sh", "cat"):
            (self.tools / tool).symlink_to(shutil.which(tool))
        self.build = self.scratch / "build"
        (self.build / "lib.dir").mkdir(parents=True)
        self.object = self.build / "lib.dir" / "unit.cpp.o"
        self.diagnostics = self.build / "lib.dir" / "unit.cpp.o.diagnostics"

    def with_ccache(self) -> None:
        write_program(self.tools / "ccache", FAKE_CCACHE)

    def compile(self, source: pathlib.Path | None = None, says: str = "", status: int = 0,
                **environment: str) -> subprocess.CompletedProcess:
        source = source or CHECKOUT / "conversion" / "unit.cpp"
        arguments = ["-DX=1", "-I", str(CHECKOUT / "conversion"), "-O2", "-MD", "-MT", "lib.dir/unit.cpp.o",
                     "-MF", "lib.dir/unit.cpp.o.d", "-o", "lib.dir/unit.cpp.o", "-c", str(source)]
        env = {"PATH": str(self.tools), "COMPILER_LOG": str(self.scratch / "compiler.log"),
               "CCACHE_LOG": str(self.scratch / "ccache.log"), "COMPILER_SAYS": says,
               "COMPILER_STATUS": str(status), **environment}
        result = subprocess.run([str(LAUNCHER), str(CHECKOUT), str(self.compiler), *arguments],
                                cwd=self.build, env=env, capture_output=True, text=True)
        self.arguments = arguments
        return result

    def compiler_arguments(self) -> list[str]:
        return (self.scratch / "compiler.log").read_text().splitlines()

    def test_ccache_settings_are_the_launchers_whatever_the_environment(self) -> None:
        self.with_ccache()
        for environment in ({}, {"CCACHE_BASEDIR": "/somewhere/else", "CCACHE_HASHDIR": "true"}):
            with self.subTest(environment=environment):
                result = self.compile(**environment)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual((self.scratch / "ccache.log").read_text().splitlines(),
                                 [f"CCACHE_BASEDIR={CHECKOUT}", "CCACHE_NOHASHDIR=true", "CCACHE_HASHDIR="])
                self.assertEqual(self.compiler_arguments(), self.arguments)

    def test_without_ccache_the_compiler_runs_as_it_is(self) -> None:
        result = self.compile()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertFalse((self.scratch / "ccache.log").exists())
        self.assertEqual(self.compiler_arguments(), self.arguments)
        self.assertTrue(self.object.exists())

    def test_what_the_compiler_says_is_shown_and_kept_until_the_next_compile(self) -> None:
        self.with_ccache()
        said = "../conversion/unit.cpp:3:9: warning: unused variable 'b' [-Wunused-variable]"
        result = self.compile(says=said)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, said + "\n")
        self.assertEqual(self.diagnostics.read_text(), said + "\n")
        result = self.compile()
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(self.diagnostics.read_text(), "")

    def test_a_failed_compile_fails_with_the_compilers_status(self) -> None:
        self.with_ccache()
        said = "../conversion/unit.cpp:3:9: error: 'b' was not declared in this scope"
        result = self.compile(says=said, status=3)
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stderr, said + "\n")
        self.assertFalse(self.object.exists())

    def test_nothing_is_kept_for_a_file_from_elsewhere(self) -> None:
        self.with_ccache()
        foreign = pathlib.Path("/usr/src/googletest/googletest/src/gtest-all.cc")
        said = f"{foreign}:1:1: warning: something of theirs"
        result = self.compile(source=foreign, says=said)
        self.assertEqual((result.returncode, result.stderr), (0, said + "\n"))
        self.assertTrue(self.object.exists())
        self.assertFalse(self.diagnostics.exists())


if __name__ == "__main__":
    unittest.main(verbosity=2)

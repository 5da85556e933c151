#!/usr/bin/env python3
"""The native preset configures a build folder the same way from a user's shell
and from the test command's environment, so that neither rebuilds what the
other built: configured in a bare environment, then again in the same folder
from the test steps' set-up (scripts/lib/step-setup.sh, as the quick loop and
step 10 do), every command that ninja would run stays the same, and the other
way round. The steps' environment also carries the variables that once
changed the build (warnings as errors, the compiler launcher, ccache's base
folder): they change nothing now. Every compile runs through
cmake/compile-launcher and no command line holds -Werror.

    same_configuration_test.py CHECKOUT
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
STALE_SETTINGS = {"ORVATEL_WERROR": "ON", "CMAKE_C_COMPILER_LAUNCHER": "ccache",
                  "CMAKE_CXX_COMPILER_LAUNCHER": "ccache", "CCACHE_BASEDIR": "/"}


def bare_environment() -> dict[str, str]:
    """What a user's shell may hold: a home and a path, nothing of the test command's."""
    return {"HOME": os.environ.get("HOME", "/root"), "PATH": os.environ["PATH"]}


class SameConfigurationTest(unittest.TestCase):
    def setUp(self) -> None:
        self.build = pathlib.Path(tempfile.mkdtemp(prefix="orvatel-same-configuration-"))
        self.addCleanup(shutil.rmtree, self.build)

    def configure_by_hand(self) -> None:
        subprocess.run(["cmake", "--preset", "native", "-B", str(self.build)], cwd=CHECKOUT,
                       env=bare_environment(), check=True, capture_output=True)

    def configure_as_the_steps_do(self) -> None:
        script = 'source scripts/lib/step-setup.sh && cmake --preset native -B "$1"'
        subprocess.run(["bash", "-c", script, "configure", str(self.build)], cwd=CHECKOUT,
                       env={**bare_environment(), **STALE_SETTINGS}, check=True, capture_output=True)

    def commands(self) -> list[str]:
        """Every command of the folder's build, as ninja runs it and compares it
        with the one that made each output."""
        listed = subprocess.run(["ninja", "-C", str(self.build), "-t", "commands"],
                                check=True, capture_output=True, text=True)
        return listed.stdout.splitlines()

    def assert_same_commands(self, first, second) -> None:
        first()
        before = self.commands()
        second()
        self.assertEqual(self.commands(), before)

    def test_the_steps_configure_what_a_user_configured(self) -> None:
        self.assert_same_commands(self.configure_by_hand, self.configure_as_the_steps_do)

    def test_a_user_configures_what_the_steps_configured(self) -> None:
        self.assert_same_commands(self.configure_as_the_steps_do, self.configure_by_hand)

    def test_every_compile_runs_through_the_launcher_without_werror(self) -> None:
        self.configure_as_the_steps_do()
        compiles = [command for command in self.commands() if " -c " in command]
        self.assertTrue(compiles)
        launcher = f"{CHECKOUT}/cmake/compile-launcher {CHECKOUT} "
        for command in compiles:
            self.assertTrue(command.startswith(launcher), command)
            self.assertNotIn("-Werror", command.split())

if __name__ == "__main__":
    unittest.main(verbosity=2)

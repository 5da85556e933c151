#!/usr/bin/env python3
"""Prints the page at URL once the server there answers (for up to ten seconds)."""
import sys
import time
import urllib.request

for attempt in range(100):
    try:
        with urllib.request.urlopen(sys.argv[1], timeout=5) as response:
            sys.stdout.write(response.read().decode())
            sys.exit(0)
    except OSError:
        time.sleep(0.1)
sys.exit(1)

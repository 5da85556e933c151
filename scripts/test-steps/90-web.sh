#!/usr/bin/env bash
# The page: the conversion core as WebAssembly with Debian's Emscripten and the
# page bundled (web/build, the web preset), then tested in Debian's Chromium,
# headless, served on 127.0.0.1. The console program of the native build (step
# 10's build/; the two targets needed are built here when missing or stale)
# says what each row must say and writes the bytes each download must hold.
source "$(dirname "$0")/../lib/step-setup.sh"
web/build
fail_on_warnings "$(preset_build_folder web)"
cmake --preset native >/dev/null
cmake --build --preset native --target orvatel orvatel_web_fixtures
fail_on_warnings "$(preset_build_folder native)"
native=$(preset_build_folder native) site=$(preset_build_folder web)/site
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
# node --test runs each test file in a process of its own, and a test file's
# browsers in process groups of their own (puppeteer ends them when their test
# file's process is ended). node --test passes no signal on, so the run gets a
# process group of its own, and the step ends all of it when it is ended itself.
ORVATEL_SITE=$site ORVATEL_PROGRAM=$native/orvatel \
  ORVATEL_WEB_FIXTURES=$native/tests/web/orvatel_web_fixtures ORVATEL_WEB_SCREENSHOT=$site/../page.png \
  ORVATEL_WEB_PHONE_SCREENSHOT=$site/../page-phone.png \
  ORVATEL_WEB_PLAYING_SCREENSHOTS=$site/.. \
  setsid node --test --test-timeout=300000 tests/web/*_test.mjs &
tests=$!
trap 'kill -TERM -- -"$tests" 2>/dev/null || true' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
wait "$tests"

#!/usr/bin/env bash
# The page: the conversion core as WebAssembly with Debian's Emscripten and the
# page bundled (web/build, the web preset), then tested in Debian's Chromium,
# headless, served on 127.0.0.1. The console program of the native build (step
# 10's build/; the two targets needed are built here when missing or stale)
# says what each row must say and writes the bytes each download must hold.
source "$(dirname "$0")/../lib/step-setup.sh"
web/build
cmake --preset native >/dev/null
cmake --build --preset native --target orvatel orvatel_web_fixtures
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
ORVATEL_SITE=build-web/site ORVATEL_PROGRAM=build/orvatel \
  ORVATEL_WEB_FIXTURES=build/tests/web/orvatel_web_fixtures ORVATEL_WEB_SCREENSHOT=build-web/page.png \
  node --test --test-timeout=300000 tests/web/*_test.mjs

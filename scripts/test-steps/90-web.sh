# The page: the conversion core as WebAssembly with Debian's Emscripten and the
# page bundled (web/build), then tested in Debian's Chromium, headless, served on
# 127.0.0.1. The console program, built natively as in step 10, says what each
# row must say and writes the bytes each download must hold.
set -euo pipefail
web/build
scripts/configure-build
cmake --build build --target orvatel orvatel_web_fixtures
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
ORVATEL_SITE=build-web/site ORVATEL_PROGRAM=build/orvatel \
  ORVATEL_WEB_FIXTURES=build/tests/web/orvatel_web_fixtures ORVATEL_WEB_SCREENSHOT=build-web/page.png \
  ORVATEL_WEB_PLAYING_SCREENSHOTS=build-web \
  node --test --test-timeout=300000 tests/web/*_test.mjs

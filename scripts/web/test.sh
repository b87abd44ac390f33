#!/usr/bin/env bash
# The browser build's test: builds build-web/site, then plays it in Debian's Chromium on a
# phone-sized touch screen (tests/web/browser.test.mjs, playwright-core from npm).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/web/build.sh
if [ ! -f tests/web/node_modules/playwright-core/package.json ]; then
  npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
fi
# A test that fails while something it started still runs must not hold the whole run up.
node --test --test-force-exit tests/web/

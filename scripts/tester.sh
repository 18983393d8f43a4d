#!/usr/bin/env bash
# Sets up the machine if needed, builds, and runs every test: C++ (CTest),
# JavaScript (node --test), the type check, and the end-to-end tests that drive
# the real binary under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/preparer.sh

echo "== C++ (CTest)"
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== JavaScript (node --test)"
node outils/lancer-tests-js.js --sans=e2e

echo "== Types (tsc --noEmit, checkJs)"
npx --no-install tsc --noEmit -p tsconfig.json

echo "== De bout en bout (Xvfb, WebKitWebDriver)"
GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" \
  node outils/lancer-tests-js.js --dans=e2e

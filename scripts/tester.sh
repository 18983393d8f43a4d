#!/usr/bin/env bash
# Sets up the machine if needed, builds, and runs every test: C++ (CTest),
# JavaScript (node --test), the type check, and the end-to-end tests that drive
# the real binary under a virtual display. The C++ tests and the file store's
# end-to-end tests also run on a build with the sanitizers, in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/preparer.sh

echo "== C++ (CTest)"
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The same host and tests built with AddressSanitizer and UndefinedBehaviorSanitizer
# in their own folder: any report, a leak included, fails the run. Unoptimised,
# because it then builds in less than half the time and the tests stay quick.
echo "== C++ sous AddressSanitizer et UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSEL_SANITISEURS=ON >/dev/null
cmake --build build-asan -j "$(nproc)"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$(nproc)"

echo "== JavaScript (node --test)"
node outils/lancer-tests-js.js --sans=e2e

echo "== Types (tsc --noEmit, checkJs)"
npx --no-install tsc --noEmit -p tsconfig.json

echo "== De bout en bout (Xvfb, WebKitWebDriver)"
GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" \
  node outils/lancer-tests-js.js --dans=e2e

# The file store's end-to-end tests once more, against the instrumented program.
# No leak detection: GTK and WebKit keep memory until exit by design. The driver
# swallows the program's output, so reports go to files, and any file fails the run.
echo "== De bout en bout, stockage des fichiers, programme instrumenté (build-asan/tessel)"
rapports="$PWD/build-asan/rapports-sanitiseurs"
rm -rf "$rapports"
mkdir "$rapports"
statut=0
TESSEL_BINAIRE="$PWD/build-asan/tessel" \
  ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:log_path=$rapports/asan" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$rapports/ubsan" \
  GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1600x1000x24" \
  node --test tests/e2e/fichiers.test.js tests/e2e/autour-du-planning.test.js || statut=$?
if compgen -G "$rapports/*" >/dev/null; then
  cat "$rapports"/* >&2
  statut=1
fi
exit "$statut"

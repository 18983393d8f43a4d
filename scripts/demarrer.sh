#!/usr/bin/env bash
# Sets up the machine if needed, builds, and starts Tessel'.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/preparer.sh
exec ./build/tessel "$@"

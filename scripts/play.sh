#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to gymrise (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target gymrise
exec ./build/gymrise "$@"

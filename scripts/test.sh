#!/usr/bin/env bash
# Builds everything and runs every test with ctest. GR_SANITIZE=1 uses a separate
# AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${GR_SANITIZE:-0}" = 1 ]; then
  export GR_BUILD_DIR=${GR_BUILD_DIR:-build-sanitize}
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
fi
bash scripts/build.sh
export SDL_AUDIODRIVER=dummy
cd "${GR_BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" --timeout 300

#!/usr/bin/env bash
# Configures and builds into build/ (or $GR_BUILD_DIR). GR_SANITIZE=1 builds with ASan+UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR=${GR_BUILD_DIR:-build}
ARGS=(-G Ninja -DCMAKE_BUILD_TYPE=${GR_BUILD_TYPE:-RelWithDebInfo})
[ "${GR_SANITIZE:-0}" = 1 ] && ARGS+=(-DGR_SANITIZE=ON -DGR_BENCH=OFF)
[ "${CI:-}" = true ] && ARGS+=(-DGR_WERROR=ON)
cmake -S . -B "$BUILD_DIR" "${ARGS[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" "$@"

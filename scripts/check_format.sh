#!/usr/bin/env bash
# Fails when a tracked .h/.cpp is not laid out as .clang-format says, naming each place.
# Fix with: git ls-files '*.h' '*.cpp' | xargs clang-format -i
set -uo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "Failed to check the format: clang-format is not installed (bash scripts/deps.sh installs it)" >&2
  exit 2
fi
report=$(git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror --style=file 2>&1)
status=$?
if [ -n "$report" ] || [ $status -ne 0 ]; then
  printf '%s\n' "$report"
  files=$(printf '%s\n' "$report" | grep -E 'error: code should be clang-formatted' | cut -d: -f1 | sort -u | wc -l)
  echo "Format check failed: $files file(s) differ from .clang-format" >&2
  exit 1
fi
echo "Format check passed: every tracked .h/.cpp matches .clang-format"

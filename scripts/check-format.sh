#!/usr/bin/env bash
# The format check: every C++ source and header under src/, tests/ and
# benchmarks/ must be as clang-format 14 makes it with the tree's
# .clang-format. Names each place that differs (file:line:column) and fails
# when there is one. With --fix it formats the files in place instead.
# Usage: check-format.sh [--fix] [source folder]
set -euo pipefail
FIX=0
if [ "${1:-}" = "--fix" ]; then FIX=1; shift; fi
ROOT="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$ROOT"

FORMAT="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$FORMAT" ]; then
  echo "check-format: clang-format is not installed (make setup installs it)" >&2
  exit 1
fi
if ! "$FORMAT" --version | grep -q "version 14\."; then
  echo "check-format: $FORMAT is not clang-format 14, whose output the tree keeps" >&2
  exit 1
fi

mapfile -t files < <(find src tests benchmarks -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if [ "$FIX" = 1 ]; then
  "$FORMAT" -i --style=file "${files[@]}"
  exit 0
fi
# Each place that differs is named as file:line:column.
if ! "$FORMAT" --dry-run --Werror --style=file "${files[@]}"; then
  echo "check-format: not formatted as .clang-format says (scripts/check-format.sh --fix formats the tree)" >&2
  exit 1
fi

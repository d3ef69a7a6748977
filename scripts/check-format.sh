#!/usr/bin/env bash
# Fails, naming the files, when clang-format (the version setup installs, with the repository's
# .clang-format) would change any of our C++ sources. scripts/check-format.sh --fix formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.hpp')
if [[ ${1:-} == --fix ]]; then
  "$format" -i "${sources[@]}"
  exit 0
fi
# One run over every file; each change it would make is reported as "<file>:<line>:<col>: error".
if ! report=$("$format" --dry-run -Werror "${sources[@]}" 2>&1); then
  echo "clang-format would change these files (scripts/check-format.sh --fix formats them):"
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /'
  exit 1
fi

#!/usr/bin/env bash
# Lint, as CI runs it: the layer check, the format check of every C++ file, and clang-tidy on
# the C++ files of src/ changed since LINT_BASE (default: the commit before HEAD; LINT_ALL=1
# for every file), each bounded to LINT_FILE_SECONDS (120). Only findings that
# .clang-tidy-baseline does not hold fail.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 scripts/check-layers.py

mapfile -t sources < <(git ls-files '*.h' '*.cpp' | grep -E '^(src|tests|bench|fuzz)/')
clang-format --dry-run -Werror "${sources[@]}"
echo "format: ${#sources[@]} files formatted"

cmake --preset lint >/dev/null
# Generated sources (the glyph table) must exist before clang-tidy reads the files using them.
cmake --build build-lint --target zorvin_render >/dev/null
if [ "${LINT_ALL:-0}" = 1 ]; then
  python3 scripts/tidy.py build-lint --all --seconds "${LINT_FILE_SECONDS:-120}"
else
  base="${LINT_BASE:-HEAD~1}"
  mapfile -t changed < <(git diff --name-only --diff-filter=AMR "$base" -- 'src/*.cpp' 2>/dev/null || true)
  if [ ${#changed[@]} -eq 0 ]; then
    echo "tidy: no C++ file of src/ changed since $base"
  else
    python3 scripts/tidy.py build-lint "${changed[@]}" --seconds "${LINT_FILE_SECONDS:-120}"
  fi
fi

#!/usr/bin/env bash
# Fails, naming each file, when a C++ file under src/, tests/, tests_device/ or bench/ is not
# in the house format (.clang-format). To format them: tools/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'tests_device/*.cpp' 'tests_device/*.h' 'bench/*.cpp' 'bench/*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
clang-format --dry-run -Werror "${files[@]}"

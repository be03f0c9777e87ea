#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file differs from what
# clang-format makes of it with the project's .clang-format. With --fix,
# formats them in place instead.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing git clang-format
cd "$ROOT"

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n 20 clang-format -i
    exit 0
fi
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" \
    | xargs -0 -P"$(nproc)" -n 20 clang-format --dry-run 2>&1 \
    | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check_format: these files differ from what clang-format makes of them:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "Run: bash scripts/check_format.sh --fix (and commit the result)." >&2
    exit 1
fi
echo "check_format: every tracked C++ file is as clang-format makes it"

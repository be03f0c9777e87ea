#!/usr/bin/env bash
# Fuzzes the main window's reply dispatcher with libFuzzer (ASan and UBSan)
# for the given number of seconds (default 60), from the committed seeds.
# The client is built apart with clang in build-fuzz-client/; a crash, a leak
# or undefined behaviour fails the script.
#   scripts/fuzz_dispatch.sh [seconds] [more libFuzzer options, e.g. -fork=4]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
dir="$ROOT/build-fuzz-client"
cmake -S "$ROOT" -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLUMORA_FUZZ=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" --target dispatch_fuzz
mkdir -p "$dir/corpus"
# Qt is built without frame pointers: only the slow unwinder sees past its
# frames, which the suppression of its own JSON parser leak needs.
export ASAN_OPTIONS="fast_unwind_on_malloc=0:malloc_context_size=10"
export LSAN_OPTIONS="suppressions=$ROOT/fuzz/dispatch_lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$dir/dispatch_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
    -artifact_prefix="$dir/" "$@" "$dir/corpus" "$ROOT/fuzz/dispatch_corpus"

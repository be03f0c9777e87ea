#!/usr/bin/env bash
# Fuzzes with libFuzzer (ASan and UBSan) from the committed seeds, over one
# clang build of the client (build-fuzz/, or FUZZ_BUILD_DIR when it names a
# build configured with -DLUMORA_FUZZ=ON, as scripts/test.sh --sanitize does):
#   frame     the local link's frame reader
#   dispatch  the main window's reply dispatcher (the whole client, offscreen,
#             its popups answering from the input)
# A crash, a leak or undefined behaviour fails the script.
#   scripts/fuzz.sh [seconds each, default 60] [frame|dispatch|all] [libFuzzer options, e.g. -fork=4]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
which="${2:-all}"
shift $(($# < 2 ? $# : 2))
dir="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

targets=()
case "$which" in
frame) targets=(frame_reader_fuzz) ;;
dispatch) targets=(dispatch_fuzz) ;;
all) targets=(frame_reader_fuzz dispatch_fuzz) ;;
*) echo "fuzz.sh: unknown target $which" >&2; exit 2 ;;
esac

[ -n "${FUZZ_BUILD_DIR:-}" ] ||
    cmake -S "$ROOT" -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLUMORA_FUZZ=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${targets[@]}"; do
    case "$target" in
    frame_reader_fuzz)
        mkdir -p "$dir/corpus-frame"
        "$dir/frame_reader_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$dir/frame-" "$@" "$dir/corpus-frame" "$ROOT/fuzz/corpus"
        ;;
    dispatch_fuzz)
        mkdir -p "$dir/corpus-dispatch"
        # Qt is built without frame pointers: only the slow unwinder sees past
        # its frames, which the suppression of its own JSON parser leak needs.
        ASAN_OPTIONS="fast_unwind_on_malloc=0:malloc_context_size=10" \
        LSAN_OPTIONS="suppressions=$ROOT/fuzz/dispatch_lsan.supp:print_suppressions=0" \
            "$dir/dispatch_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
            -artifact_prefix="$dir/dispatch-" "$@" "$dir/corpus-dispatch" "$ROOT/fuzz/dispatch_corpus"
        ;;
    esac
done

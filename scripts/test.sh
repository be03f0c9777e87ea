#!/usr/bin/env bash
# Builds the client and runs every test. Installs what is missing first.
#   --sanitize   build in build-asan/ with AddressSanitizer and
#                UndefinedBehaviorSanitizer and run the suite there
# Other arguments go to ctest.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_args=(-DLUMORA_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
    shift
    BUILD_DIR="$ROOT/build-asan"
    build_args+=(-DLUMORA_SANITIZE=ON)
    # Leaks of Qt's own start-up allocations are suppressed by name, nothing of ours.
    export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

install_missing
configure_and_build "${build_args[@]}"

cd "$BUILD_DIR"
# One X display and one session bus for all tests; widget tests need the
# display, keychain tests need the bus.
xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session -- \
    ctest --output-on-failure -j"$(nproc)" "$@"

# ---- frame reader fuzzing (plain run only) ----
# libFuzzer with ASan and UBSan, built apart with clang, 60 s from the
# committed seeds; a crash, leak or undefined behaviour fails the script.
case " ${build_args[*]} " in
*LUMORA_SANITIZE=ON*) ;;
*)
    FUZZ_DIR="$ROOT/build-fuzz"
    cmake -S "$ROOT/fuzz" -B "$FUZZ_DIR" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build "$FUZZ_DIR" -j"$(nproc)"
    mkdir -p "$FUZZ_DIR/corpus"
    "$FUZZ_DIR/frame_reader_fuzz" -max_total_time=60 -print_final_stats=1 \
        -artifact_prefix="$FUZZ_DIR/" "$FUZZ_DIR/corpus" "$ROOT/fuzz/corpus"
    ;;
esac

# ---- dispatcher fuzzing (plain run only) ----
# The whole client built with clang and libFuzzer, 60 s from the seeds made
# of the stand-in's replies (scripts/fuzz_dispatch.sh).
case " ${build_args[*]} " in
*LUMORA_SANITIZE=ON*) ;;
*) bash "$ROOT/scripts/fuzz_dispatch.sh" 60 ;;
esac

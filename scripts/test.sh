#!/usr/bin/env bash
# Builds the client and runs every test. Installs what is missing first.
#   --sanitize   build in build-asan/ with clang, AddressSanitizer,
#                UndefinedBehaviorSanitizer and the fuzzer's instrumentation;
#                run the suite there, then the two fuzz targets
# Other arguments go to ctest.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_args=(-DLUMORA_WERROR=ON)
SANITIZE=0
if [ "${1:-}" = "--sanitize" ]; then
    shift
    SANITIZE=1
    BUILD_DIR="$ROOT/build-asan"
    # One clang build serves the sanitizer suite and the fuzzers; the plain
    # suite stays on g++, so both compilers see the code.
    build_args+=(-DLUMORA_SANITIZE=ON -DLUMORA_FUZZ=ON -DLUMORA_TOOLS=OFF
                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    # Leaks of Qt's own start-up allocations are suppressed by name, nothing of ours.
    export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

install_missing
configure_and_build "${build_args[@]}"

# One session bus for all tests (widget tests bring their own X server). The
# bus starts no service on demand: a test that needs the Secret Service
# brings its own (tests/support/run_with_keyring.sh), and no test can wake
# one in the home of whoever runs the suite.
BUS_CONFIG="$ROOT/scripts/session-bus.conf"

cd "$BUILD_DIR"
# Everything below runs in a network namespace with loopback only, so that
# a test reaching past this machine fails at once instead of sending.
# One test per core: most of them wait on timers and peers, but a widget
# test with its own X server is heavy when many run on one core.
unset LUMORA_TEST_DISPLAY
run_ctest() {
    in_loopback_only dbus-run-session --config-file="$BUS_CONFIG" -- \
        ctest --output-on-failure "$@" 2>&1 | tee -a ctest-output.log
    return "${PIPESTATUS[0]}"
}

# A test's own lines in ctest's log of the last run.
test_section() {
    awk -v name="$1" '
        $0 ~ "^[0-9]+/[0-9]+ Test: " name "$" { inside = 1; next }
        inside && /^[0-9]+\/[0-9]+ Test(ing)?: / { inside = 0 }
        inside' Testing/Temporary/LastTest.log
}

# True when a failed test's whole fault is LeakSanitizer's own tracer dying
# at exit (a known, intermittent fault of the runtime, not a leak): its
# checks passed, and no sanitizer reported anything of the code.
tracer_crash_only() {
    test_section "$1" | awk '
        /^Tracer caught signal/ { tracer = 1 }
        /FAIL!|QFATAL|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|Segmentation|Aborted|terminate called/ { other = 1 }
        /^Totals: .* [1-9][0-9]* failed/ { other = 1 }
        END { exit !(tracer && !other) }'
}

: > ctest-output.log
set +e
run_ctest -j"$(nproc)" "$@"
status=$?
if [ "$status" -ne 0 ] && [ "$SANITIZE" -eq 1 ]; then
    # Such a test runs again, alone, up to twice (the tracer dies at about
    # one exit in two of some tests here); any other failure stands.
    for round in 1 2; do
        retry=()
        while read -r failed; do
            name=${failed#*:}
            if ! tracer_crash_only "$name"; then
                retry=()
                break
            fi
            retry+=("$name")
        done < Testing/Temporary/LastTestsFailed.log
        [ "${#retry[@]}" -gt 0 ] || break
        echo
        echo "---- LeakSanitizer's tracer died at the exit of: ${retry[*]}; again ($round of 2) ----"
        pattern=$(IFS='|'; echo "^(${retry[*]})\$")
        run_ctest -R "$pattern"
        status=$?
        [ "$status" -ne 0 ] || break
    done
fi
set -e
if [ "$status" -ne 0 ]; then
    # Each failed test's own failure lines, then ctest's summary again, so
    # that the end of a long log says why.
    echo
    echo "---- why the failed tests failed ----"
    # The system library whose leaks are the whole fault of every failed
    # test, if there is one; "-" once a test failed otherwise.
    common_owner=""
    while read -r failed; do
        name=${failed#*:}
        owner=$(test_section "$name" | awk -v root="$ROOT" -f "$ROOT/scripts/leak_owner.awk")
        if [ -z "$owner" ] || { [ -n "$common_owner" ] && [ "$owner" != "$common_owner" ]; }; then
            common_owner="-"
        elif [ -z "$common_owner" ]; then
            common_owner="$owner"
        fi
        echo "== $name"
        test_section "$name" | awk '
            /^(-+|Test time = .*|Test (Passed|Failed)\.?|"[^"]*" (end time|time elapsed): .*|<end of output>|)$/ { next }
            { tail[n++ % 6] = $0 }
            /FAIL!|Loc: |QFATAL|Sanitizer|Segmentation|Aborted|terminate called/ { print; shown++ }
            END { if (!shown) for (i = n - 6; i < n; i++) if (i >= 0) print tail[i % 6] }' | head -n 12
    done < Testing/Temporary/LastTestsFailed.log
    echo
    sed -n '/tests passed, /,$p' ctest-output.log
    if [ -n "$common_owner" ] && [ "$common_owner" != "-" ]; then
        echo
        echo "---- every failed test passed its checks and failed only on memory that the"
        echo "---- system library $common_owner lost: LeakSanitizer found no frame of this"
        echo "---- project in any of those leaks. A leak of that library's own start-up"
        echo "---- may be suppressed by name in scripts/lsan.supp (see its comments)."
    fi
    exit "$status"
fi

[ "$SANITIZE" -eq 1 ] || exit 0

# ---- fuzzing (sanitizer run only) ----
# The frame reader and the main window's reply dispatcher, 60 s each from the
# committed seeds, over the same build. A crash, leak or undefined behaviour
# fails the script.
export FUZZ_BUILD_DIR="$BUILD_DIR"
in_loopback_only bash "$ROOT/scripts/fuzz.sh" 60

#!/usr/bin/env bash
# Runs one test on an X server of its own, so that GUI tests can run side by
# side: input focus and window activation belong to one display. With --wm,
# openbox manages the windows, as on a user's desktop.
# LUMORA_TEST_DISPLAY names a display to use instead (a person watching).
# Usage: run_on_display.sh [--wm] <test executable> [arguments...]
set -u

if [ -n "${LUMORA_TEST_DISPLAY:-}" ]; then
    export DISPLAY="$LUMORA_TEST_DISPLAY"
    exec "$@"
fi

with_wm=0
if [ "${1:-}" = "--wm" ]; then
    with_wm=1
    shift
fi

# Every wait is bounded, so a server or manager that never comes up fails the
# test instead of hanging it.
STARTUP_SECONDS=30
TEST_SECONDS=${LUMORA_DISPLAY_TEST_SECONDS:-120}

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
test_pid=""
cleanup() {
    [ -n "$test_pid" ] && kill "$test_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Wait until a command succeeds while the process it waits for lives; fail
# after STARTUP_SECONDS.
wait_for() {
    local what="$1" pid="$2"
    shift 2
    local deadline=$((SECONDS + STARTUP_SECONDS))
    until "$@" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "run_on_display: $what exited" >&2
            return 1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "run_on_display: $what did not come up within ${STARTUP_SECONDS}s" >&2
            return 1
        fi
        sleep 0.1
    done
}

# The server picks a free display itself and reports it, a line, once it
# accepts connections: no race with other servers started at the same time.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display_reported() { [ "$(wc -l <"$work/display")" -ge 1 ]; }
if ! wait_for "Xvfb" "$xvfb_pid" display_reported; then
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
unset XAUTHORITY

if [ "$with_wm" -eq 1 ]; then
    # Its own cache folder, so parallel managers do not share state.
    XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" \
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_ready() {
        xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' &&
            xprop -root _NET_SUPPORTED | grep -q '_NET_WM_MOVERESIZE'
    }
    if ! wait_for "openbox on $DISPLAY" "$wm_pid" wm_ready; then
        cat "$work/openbox.log" >&2
        exit 1
    fi
fi

# In the background, so that a stop request reaches the trap at once.
timeout --kill-after=10 "$TEST_SECONDS" "$@" &
test_pid=$!
wait "$test_pid"
status=$?
test_pid=""
exit "$status"

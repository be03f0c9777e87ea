#!/usr/bin/env bash
# Runs one test on an X server of its own, so that GUI tests can run side by
# side: input focus and window activation belong to one display. With --wm,
# openbox manages the windows, as on a user's desktop; with --tray a tray host
# (trayer) runs, with --compositor a compositing manager (xcompmgr). With
# --fluxbox fluxbox manages the windows instead of openbox, its toolbar a
# taskbar and a tray. The test finds LUMORA_TEST_WM, LUMORA_TEST_TRAY,
# LUMORA_TEST_TASKBAR and LUMORA_TEST_COMPOSITOR set to 1 when they run.
# LUMORA_TEST_DISPLAY names a display to use instead (a person watching);
# LUMORA_TEST_SCREEN the server's screen (default 1920x1080x24).
# Usage: run_on_display.sh [--wm] [--tray] [--compositor] [--fluxbox] <test executable> [arguments...]
set -u

with_wm=0
with_tray=0
with_compositor=0
with_fluxbox=0
while true; do
    case "${1:-}" in
    --wm) with_wm=1 ;;
    --tray) with_tray=1 ;;
    --compositor) with_compositor=1 ;;
    --fluxbox) with_fluxbox=1 ;;
    *) break ;;
    esac
    shift
done
export LUMORA_TEST_WM=$((with_wm | with_fluxbox)) LUMORA_TEST_TRAY=$((with_tray | with_fluxbox))
export LUMORA_TEST_TASKBAR=$with_fluxbox LUMORA_TEST_COMPOSITOR=$with_compositor

if [ -n "${LUMORA_TEST_DISPLAY:-}" ]; then
    export DISPLAY="$LUMORA_TEST_DISPLAY"
    exec "$@"
fi

# Every wait is bounded, so a server or manager that never comes up fails the
# test instead of hanging it.
STARTUP_SECONDS=30
TEST_SECONDS=${LUMORA_DISPLAY_TEST_SECONDS:-120}

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
tray_pid=""
compositor_pid=""
test_pid=""
# Ends a process of ours: asked first, then killed, so that one that ignores
# the ask (fluxbox, now and then, once its server is gone) holds nothing up.
end_process() {
    local pid="$1" i
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for i in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}
cleanup() {
    [ -n "$test_pid" ] && kill "$test_pid" 2>/dev/null
    end_process "$tray_pid"
    end_process "$compositor_pid"
    end_process "$wm_pid"
    end_process "$xvfb_pid"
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

# A display number drawn at random, not the lowest free one: a server that
# has just ended on the lowest number may still remove its socket after a new
# server took the number, which leaves the new one unreachable. The server
# reports the number, a line, once it accepts connections; a number taken
# meanwhile, or a server nobody can reach, is given up for another. The
# server does not reset when its last client leaves: one that resets between
# the readiness check and the next client turns that client away.
start_server() {
    local display=$((100 + RANDOM % 30000))
    : >"$work/display"
    Xvfb ":$display" -displayfd 3 -screen 0 "${LUMORA_TEST_SCREEN:-1920x1080x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    display_reported() { [ "$(wc -l <"$work/display")" -ge 1 ]; }
    wait_for "Xvfb" "$xvfb_pid" display_reported || return 1
    export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
    wait_for "Xvfb on $DISPLAY" "$xvfb_pid" xprop -root
}
unset XAUTHORITY
started=0
for _ in 1 2 3 4 5; do
    if start_server; then
        started=1
        break
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
done
if [ "$started" -ne 1 ]; then
    cat "$work/xvfb.log" >&2
    exit 1
fi

if [ "$with_fluxbox" -eq 1 ]; then
    # A home of its own: fluxbox writes its default toolbar (workspaces,
    # taskbar, tray, clock) there. No wallpaper: without an image tool it
    # says so in a box of its own over the screen.
    mkdir -p "$work/fluxhome/.fluxbox"
    echo 'background: none' >"$work/fluxhome/.fluxbox/overlay"
    HOME="$work/fluxhome" fluxbox >"$work/fluxbox.log" 2>&1 &
    wm_pid=$!
    fluxbox_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    if ! wait_for "fluxbox on $DISPLAY" "$wm_pid" fluxbox_ready; then
        cat "$work/fluxbox.log" >&2
        exit 1
    fi
elif [ "$with_wm" -eq 1 ]; then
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

# Each shows itself by a window of its own; the test waits until the display
# reports the tray or the compositing, which the manager announces at once.
if [ "$with_tray" -eq 1 ]; then
    trayer --edge bottom --SetDockType false --SetPartialStrut false >"$work/trayer.log" 2>&1 &
    tray_pid=$!
    # A manager reparents it: looked for in the whole tree.
    tray_ready() { xwininfo -root -tree | grep -q '("panel" "trayer")'; }
    if ! wait_for "trayer on $DISPLAY" "$tray_pid" tray_ready; then
        cat "$work/trayer.log" >&2
        exit 1
    fi
fi
if [ "$with_compositor" -eq 1 ]; then
    xcompmgr >"$work/xcompmgr.log" 2>&1 &
    compositor_pid=$!
    compositor_ready() { xwininfo -root -children | grep -q '"xcompmgr"'; }
    if ! wait_for "xcompmgr on $DISPLAY" "$compositor_pid" compositor_ready; then
        cat "$work/xcompmgr.log" >&2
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

#!/usr/bin/env bash
# Builds the memory soak (Release) and runs it under Xvfb against the stand-in
# service twice: with links kept open between requests, as a web service
# keeps them, and with each link closed after its answer. Loopback only, on a
# session bus of its own that starts no services.
#   bash bench/soak_memory.sh [requests|pages] [count] [rest s] [warm-up count]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" -j"${BENCH_JOBS:-$(nproc)}" --target soak_memory lumora-standin

# Nothing may reach past this machine: the rest runs with loopback only.
if [ -z "${SOAK_MEMORY_LOOPBACK_ONLY:-}" ]; then
    export SOAK_MEMORY_LOOPBACK_ONLY=1
    exec unshare -n sh -c 'ip link set lo up && exec "$@"' sh bash "$0" "$@"
fi

work="$(mktemp -d)"
standin_pid=""
cleanup() {
    [ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=bench/standin.sh
source "$ROOT/bench/standin.sh"

# soak <label> [stand-in options]: a fresh stand-in, a fresh client.
status=0
soak() {
    local label="$1"
    shift
    local dir="$work/$label"
    mkdir -p "$dir/config" "$dir/tmp"
    local origin ca
    start_standin "$dir" "$@"
    # Its own settings, temporary and working folders (the pictures and its
    # log land there); web views need Chromium's sandbox off when run as
    # root; the client's debug lines off.
    (cd "$dir" && XDG_CONFIG_HOME="$dir/config" TMPDIR="$dir/tmp" QTWEBENGINE_DISABLE_SANDBOX=1 \
        QT_LOGGING_RULES='*.debug=false' \
        xvfb-run -a -s "-screen 0 1920x1080x24" \
        dbus-run-session --config-file="$ROOT/scripts/session-bus.conf" -- \
        "$BUILD_DIR/bench/soak_memory" "$origin" "$ca" "$label" "${SOAK_ARGS[@]}") || status=1
    kill "$standin_pid" 2>/dev/null || true
    wait "$standin_pid" 2>/dev/null || true
    standin_pid=""
}

SOAK_ARGS=("${@:-requests}")
mode="${SOAK_ARGS[0]}"
soak "$mode-links-kept"
soak "$mode-links-closed" --close-after-answer
exit "$status"

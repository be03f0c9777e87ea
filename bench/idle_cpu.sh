#!/usr/bin/env bash
# Builds the idle CPU benchmark (Release) and runs it under Xvfb against the
# stand-in service, on a session bus of its own that starts no services; then
# the floor, a bare window with the main window's always-running timers.
#   bash bench/idle_cpu.sh [settle s] [measure s]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target idle_cpu idle_cpu_floor lumora-standin

# Nothing may reach past this machine: the rest runs with loopback only.
if [ -z "${IDLE_CPU_LOOPBACK_ONLY:-}" ]; then
    export IDLE_CPU_LOOPBACK_ONLY=1
    exec unshare -n sh -c 'ip link set lo up && exec "$@"' sh bash "$0" "$@"
fi

work="$(mktemp -d)"
standin_pid=""
cleanup() {
    [ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$work/tmp"

# shellcheck source=bench/standin.sh
source "$ROOT/bench/standin.sh"
start_standin "$work"

# Its own settings and temporary folders; web views need Chromium's sandbox
# off when run as root.
XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp" QTWEBENGINE_DISABLE_SANDBOX=1 \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session --config-file="$ROOT/scripts/session-bus.conf" -- \
    "$BUILD_DIR/bench/idle_cpu" "$origin" "$ca" "$@"
XDG_CONFIG_HOME="$work/config" TMPDIR="$work/tmp" \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$BUILD_DIR/bench/idle_cpu_floor" "${@:1:2}"

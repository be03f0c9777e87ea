#!/usr/bin/env bash
# Builds the start-up benchmark and runs it under Xvfb.
#   bash bench/startup_bench.sh [runs per program] [idle ms]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" -j"${BENCH_JOBS:-$(nproc)}" --target startup_bench startup_bare startup_bare_shared startup_client
# The client sends its first requests to its built-in origin: with loopback
# only, not even that name's look-up leaves the machine.
if [ -z "${STARTUP_BENCH_LOOPBACK_ONLY:-}" ]; then
    export STARTUP_BENCH_LOOPBACK_ONLY=1
    exec unshare -n sh -c 'ip link set lo up && exec "$@"' sh bash "$0" "$@"
fi
# A session bus, as on a desktop (without one, Qt starts looking for it at
# run time), that starts no services.
xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session --config-file="$ROOT/scripts/session-bus.conf" -- "$BUILD_DIR/bench/startup_bench" "$@"

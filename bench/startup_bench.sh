#!/usr/bin/env bash
# Builds the start-up benchmark and runs it under Xvfb.
#   bash bench/startup_bench.sh [runs per program] [idle ms]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" -j"${BENCH_JOBS:-$(nproc)}" --target startup_bench startup_bare startup_bare_shared startup_client
# A session bus, as on a desktop: without one, Qt starts looking for it at run time.
xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$BUILD_DIR/bench/startup_bench" "$@"

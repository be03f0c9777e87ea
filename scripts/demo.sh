#!/usr/bin/env bash
# Builds the client against a local stand-in of the service and runs it.
#   --road  runs the whole session road unattended instead: sign-in, a zone,
#           connect, the streaming program, the bill, a charge, leaving, the
#           summary and the tear-down, its questions answered by the test
#           driver of the main window; exits 0 when the road held.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ROAD=0
[ "${1:-}" = "--road" ] && ROAD=1

PORT="${LUMORA_DEMO_PORT:-18443}"
CERT_DIR="$ROOT/build-demo/standin-certs"
BUILD_DIR="$ROOT/build-demo"

install_missing
# What the demo runs, and nothing of the test suite but the road's own test.
BUILD_TARGETS=(lumora lumora_webengine lumora-standin lumora-streamclient-standin)
[ "$ROAD" -eq 0 ] || BUILD_TARGETS+=(test_brevanta_session_road)
configure_and_build \
    -DLUMORA_WEB_ORIGIN="https://127.0.0.1:$PORT" \
    -DLUMORA_EXTRA_CA_FILE="$CERT_DIR/ca.pem" \
    -DLUMORA_STREAM_CLIENT="$BUILD_DIR/standin/lumora-streamclient-standin"

if [ "$ROAD" -eq 1 ]; then
    # The road's test brings its own stand-ins on free ports.
    # On the display there is, if any, so that the road can be watched.
    LUMORA_TEST_DISPLAY="${DISPLAY:-}" \
        ctest --test-dir "$BUILD_DIR" -R '^test_brevanta_session_road$' --output-on-failure -V
    exit $?
fi

"$BUILD_DIR/standin/lumora-standin" --port "$PORT" --cert-dir "$CERT_DIR" &
STANDIN_PID=$!
trap 'kill $STANDIN_PID 2>/dev/null' EXIT
for _ in $(seq 50); do [ -f "$CERT_DIR/ca.pem" ] && break; sleep 0.1; done

# The client, signed out, on its home page. A second start while one runs
# ends at once (one instance per session). Web views need Chromium's sandbox
# off when run as root.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
run=("$BUILD_DIR/lumora")
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}")
echo "Stand-in service: https://127.0.0.1:$PORT (CA: $CERT_DIR/ca.pem). Close the client or press Ctrl-C to stop."
"${run[@]}"

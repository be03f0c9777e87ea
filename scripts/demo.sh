#!/usr/bin/env bash
# Builds the client against a local stand-in of the service and runs it.
#   --road  runs the whole session road unattended instead: sign-in, a zone,
#           connect, the streaming program, the bill, a charge, leaving, the
#           summary and the tear-down, its questions answered by the test
#           driver of the main window; exits 0 when the road held. On the
#           display there is, so that it can be watched; on an X server of its
#           own where there is none.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ROAD=0
[ "${1:-}" = "--road" ] && ROAD=1

PORT="${LUMORA_DEMO_PORT:-18443}"
BUILD_DIR="$ROOT/build-demo"
CERT_DIR="$BUILD_DIR/standin-certs"
# Everything a run writes: the client's working folder (its log PipeLog.log,
# a crash record), its home (settings, downloaded pictures, the web engine's
# files), the stand-in's request log, the throw-away keyring.
RUN_DIR="$BUILD_DIR/run"
ORIGIN="https://127.0.0.1:$PORT"

echo "== Lumora demo"
echo "Builds, in ${BUILD_DIR#"$ROOT"/}/ (the first build takes many minutes; later ones only what changed):"
echo "  the client (lumora), its web-engine module, the stand-in service and the stand-in streaming program"
[ "$ROAD" -eq 0 ] || echo "  and the road's test, test_brevanta_session_road"
if [ "$ROAD" -eq 1 ]; then
    echo "Then runs the whole session road unattended, from the phone sign-in to the session's summary,"
    if [ -n "${DISPLAY:-}" ]; then
        echo "on this display ($DISPLAY), where it can be watched. It ends by itself."
    else
        echo "on an X server of its own (no DISPLAY here). It ends by itself."
    fi
else
    echo "Then starts the stand-in service on https://127.0.0.1:$PORT and runs the client against it,"
    echo "on a session bus of its own with a throw-away, unlocked keyring."
fi
echo

install_missing
# What the demo runs, and nothing of the test suite but the road's own test.
BUILD_TARGETS=(lumora lumora_webengine lumora-standin lumora-streamclient-standin)
[ "$ROAD" -eq 0 ] || BUILD_TARGETS+=(test_brevanta_session_road)
# Every address the client can open is the stand-in's, which serves a small
# page for each: nothing of the demo leaves this machine.
configure_and_build \
    -DLUMORA_WEB_ORIGIN="$ORIGIN" \
    -DLUMORA_SITE_URL="$ORIGIN" \
    -DLUMORA_CHAT_ORIGIN="$ORIGIN" \
    -DLUMORA_GATEWAY_ORIGIN="$ORIGIN" \
    -DLUMORA_EXTRA_CA_FILE="$CERT_DIR/ca.pem" \
    -DLUMORA_STREAM_CLIENT="$BUILD_DIR/standin/lumora-streamclient-standin"

if [ "$ROAD" -eq 1 ]; then
    # The road's test brings its own stand-ins on free ports, its own bus and
    # keyring.
    LUMORA_TEST_DISPLAY="${DISPLAY:-}" \
        ctest --test-dir "$BUILD_DIR" -R '^test_brevanta_session_road$' --output-on-failure -V
    exit $?
fi

# Every process of this run carries the mark, those the client starts on its
# own too (the streaming program, the web engine's helpers): at the end
# whatever still carries it is ended.
export LUMORA_DEMO_RUN="$$.$(date +%s%N)"
started=()
end_run() {
    local pid environ
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" != "$$" ] || continue
        grep -qzx "LUMORA_DEMO_RUN=$LUMORA_DEMO_RUN" "$environ" 2>/dev/null && kill "$pid" 2>/dev/null
    done
    rm -rf "$RUN_DIR/keyring"
}
trap end_run EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

rm -rf "$RUN_DIR/keyring"
mkdir -p "$RUN_DIR/client" "$RUN_DIR/keyring/data" "$RUN_DIR/home/config" "$RUN_DIR/home/cache" \
    "$RUN_DIR/home/data" "$RUN_DIR/home/tmp"
mkdir -m 700 "$RUN_DIR/keyring/runtime"
# The client's runtime folder (its one-instance lock lives there), private as
# the desktop's own is.
rm -rf "$RUN_DIR/home/runtime"
mkdir -m 700 "$RUN_DIR/home/runtime"

# A session bus that starts nothing on demand: no keyring is autolaunched to
# ask for a password, nothing outlives the run.
bus_address=$(dbus-daemon --config-file="$ROOT/scripts/session-bus.conf" --fork --print-address=1 --print-pid=3 \
    3>"$RUN_DIR/keyring/bus.pid")
started+=("$(cat "$RUN_DIR/keyring/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS="$bus_address"

# The client's Secret Service, with a login keyring unlocked by a password
# that guards only this run's throw-away keyring.
printf 'lumora-demo' | XDG_DATA_HOME="$RUN_DIR/keyring/data" XDG_RUNTIME_DIR="$RUN_DIR/keyring/runtime" \
    gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
started+=($!)

"$BUILD_DIR/standin/lumora-standin" --port "$PORT" --cert-dir "$CERT_DIR" >"$RUN_DIR/standin.log" 2>&1 &
started+=($!)

# Bounded waits: the stand-in reports "ready" once its CA is made and it
# listens, the keyring once it owns its name.
service_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true
}
for _ in $(seq 300); do
    grep -q '^ready ' "$RUN_DIR/standin.log" && service_up && break
    sleep 0.1
done
if ! grep -q '^ready ' "$RUN_DIR/standin.log"; then
    echo "The stand-in service did not start:" >&2
    cat "$RUN_DIR/standin.log" >&2
    exit 1
fi
service_up || echo "warning: the keyring did not come up; the client keeps no log-in token" >&2

# The client's debug lines, its own categories and its uncategorised ones,
# are off unless asked for.
if [ -z "${QT_LOGGING_RULES:-}" ]; then
    export QT_LOGGING_RULES="lumora.*.debug=false;default.debug=false"
    debug_note="The client's debug lines are off; to see them:
  QT_LOGGING_RULES='lumora.*.debug=true' bash scripts/demo.sh"
else
    debug_note="The client's debug lines follow QT_LOGGING_RULES=$QT_LOGGING_RULES."
fi

# A second start in the client's own environment, run from another terminal
# while the demo runs. It ends before it opens a display, so it needs none
# where the demo runs its own X server.
SECOND_START="$RUN_DIR/second-start.sh"
{
    echo '#!/usr/bin/env bash'
    printf 'export DBUS_SESSION_BUS_ADDRESS=%q HOME=%q XDG_CONFIG_HOME=%q XDG_CACHE_HOME=%q XDG_DATA_HOME=%q\n' \
        "$bus_address" "$RUN_DIR/home" "$RUN_DIR/home/config" "$RUN_DIR/home/cache" "$RUN_DIR/home/data"
    printf 'export TMPDIR=%q XDG_RUNTIME_DIR=%q QT_LOGGING_RULES=%q\n' \
        "$RUN_DIR/home/tmp" "$RUN_DIR/home/runtime" "$QT_LOGGING_RULES"
    [ -z "${DISPLAY:-}" ] || printf 'export DISPLAY=%q\n' "$DISPLAY"
    [ -z "${XAUTHORITY:-}" ] || printf 'export XAUTHORITY=%q\n' "$XAUTHORITY"
    [ "$(id -u)" -ne 0 ] || echo 'export QTWEBENGINE_DISABLE_SANDBOX=1'
    printf 'cd %q && exec %q\n' "$RUN_DIR/client" "$BUILD_DIR/lumora"
} >"$SECOND_START"

cat <<EOF

== The client is starting (stand-in service: https://127.0.0.1:$PORT)
Sign in: "登录" at the top left, then any 11-digit phone number, any picture code and
any SMS code (the stand-in accepts them all and signs you in as that number), tick the
agreement and press "登录". The account starts with 19920 coins, what its records leave
(a top-up of 200 yuan, an evening's 80 coins). A top-up counts as paid a few seconds after its QR code
shows; a session charges one 6-minute step as it begins and one every 6 minutes after.
While a session runs, the main window waits behind the streaming program's window ("qelvo");
close that window for the leave box, then "注销下机" to end the session and see its summary.
To stop: end the client, and the demo ends with it:
  the gear button at the top right (设置): choose "退出程序（同时退出云电脑）", confirm,
  then close the window; or the tray icon's menu, "退出"; or Ctrl-C here.
  (Closing the window with the default choice only hides it to the tray or the taskbar.)
A second start brings the client's window back, also where neither a tray nor a taskbar
shows it; it must share the demo's bus, home and runtime folder, which this does:
  bash ${SECOND_START#"$ROOT"/}
$debug_note
Its log (PipeLog.log), its settings and the stand-in's request log: ${RUN_DIR#"$ROOT"/}/

EOF

# A second start while one runs ends at once (one instance per session). Web
# views need Chromium's sandbox off when run as root.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
# The user's home stays as it was: the client's settings, pictures, caches
# and the web engine's files go to a home of the demo's own. The display's
# key stays where it is.
if [ -z "${XAUTHORITY:-}" ] && [ -f "${HOME:-}/.Xauthority" ]; then
    export XAUTHORITY="$HOME/.Xauthority"
fi
export HOME="$RUN_DIR/home" XDG_CONFIG_HOME="$RUN_DIR/home/config" XDG_CACHE_HOME="$RUN_DIR/home/cache" \
    XDG_DATA_HOME="$RUN_DIR/home/data" TMPDIR="$RUN_DIR/home/tmp" XDG_RUNTIME_DIR="$RUN_DIR/home/runtime"
run=("$BUILD_DIR/lumora")
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}")
status=0
(cd "$RUN_DIR/client" && exec "${run[@]}") || status=$?
echo "The client ended (status $status); the demo ends."
exit "$status"

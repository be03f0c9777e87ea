#!/usr/bin/env bash
# Runs one test with a Secret Service of its own: a private session bus and
# gnome-keyring-daemon with an unlocked, empty login keyring kept in the test's
# own data folder. The outer session bus, if any, is left alone.
# Usage: run_with_keyring.sh <test executable> [arguments...]
set -u

if [ -z "${LUMORA_KEYRING_BUS:-}" ]; then
    export LUMORA_KEYRING_BUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi

export XDG_DATA_HOME="${XDG_CONFIG_HOME:-$PWD}/../data"
rm -rf "$XDG_DATA_HOME/keyrings"
mkdir -p "$XDG_DATA_HOME"

# The daemon's control socket lies in its runtime folder, else in the cache
# folder; a socket's path may not pass 107 bytes, which the test's own
# folders do in a deep checkout, so it gets a short folder of its own.
runtime=$(mktemp -d /tmp/lumora-keyring.XXXXXX) || exit 1

# A password on standard input creates and unlocks the login keyring; it
# guards only this test's throw-away keyring.
printf 'lumora-test' | XDG_RUNTIME_DIR="$runtime" \
    gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring_pid=$!
trap 'kill "$keyring_pid" 2>/dev/null; wait "$keyring_pid" 2>/dev/null; rm -rf "$runtime"' EXIT

# Bounded wait for the service to take its name on the bus.
for _ in $(seq 1 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true; then
        "$@"
        exit $?
    fi
    kill -0 "$keyring_pid" 2>/dev/null || break
    sleep 0.1
done
echo "run_with_keyring.sh: no Secret Service came up" >&2
exit 1

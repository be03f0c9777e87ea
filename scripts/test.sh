#!/usr/bin/env bash
# Builds the client and runs every test. Installs what is missing first.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
configure_and_build -DLUMORA_WERROR=ON

cd "$BUILD_DIR"
# One X display and one session bus for all tests; widget tests need the
# display, keychain tests need the bus.
xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session -- \
    ctest --output-on-failure -j"$(nproc)" "$@"

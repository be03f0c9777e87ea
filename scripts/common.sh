# Shared by the scripts: install what is missing, configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    cmake g++ make pkg-config git openssl ca-certificates zlib1g-dev
    qtbase5-dev libqt5websockets5-dev qtwebengine5-dev libqrencode-dev qttools5-dev-tools
    xvfb xauth x11-utils xdotool openbox trayer xcompmgr fluxbox libx11-dev libxtst-dev libxcb1-dev
    fonts-wqy-microhei dbus dbus-x11 gnome-keyring qtkeychain-qt5-dev
    clang libclang-rt-dev
    7zip iproute2 util-linux
)

# install_missing [PACKAGE...]: the packages named, PACKAGES when none are.
install_missing() {
    local wanted=("$@") missing=()
    [ ${#wanted[@]} -gt 0 ] || wanted=("${PACKAGES[@]}")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

# Configures with the given cache settings and builds BUILD_TARGETS (all
# when empty).
BUILD_TARGETS=()
configure_and_build() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
    local targets=()
    [ ${#BUILD_TARGETS[@]} -eq 0 ] || targets=(--target "${BUILD_TARGETS[@]}")
    cmake --build "$BUILD_DIR" -j"$(nproc)" "${targets[@]}"
}

# Runs a command in a network namespace of its own with loopback up and
# nothing else: whatever tries to reach past this machine fails at once.
# The X server and the session bus it starts are reached through sockets
# that live inside it.
in_loopback_only() {
    local flags
    for flags in -n -Urn; do
        if unshare $flags true 2>/dev/null; then
            unshare $flags sh -c 'ip link set lo up && exec "$@"' sh "$@"
            return
        fi
    done
    echo "warning: no network namespace can be made here; running with this machine's network" >&2
    "$@"
}

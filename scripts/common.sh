# Shared by test.sh and demo.sh: install what is missing, configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    cmake g++ make pkg-config git openssl ca-certificates zlib1g-dev
    qtbase5-dev libqt5websockets5-dev qtwebengine5-dev libqrencode-dev qttools5-dev-tools
    xvfb xauth x11-utils xdotool openbox libx11-dev libxtst-dev libxcb1-dev
    fonts-wqy-microhei dbus dbus-x11 gnome-keyring qtkeychain-qt5-dev
    clang libclang-rt-dev
    7zip
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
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

configure_and_build() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
    cmake --build "$BUILD_DIR" -j"$(nproc)"
}

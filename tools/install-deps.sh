#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the program and the tests need.
# As root it installs them; otherwise it prints the exact sudo line and fails.
set -euo pipefail

packages=(
    cmake g++ make clang-14 libclang-rt-14-dev
    qt6-base-dev qt6-image-formats-plugins qt6-svg-dev libqt6svg6
    libwmf-dev libemf2svg-dev
    libgtest-dev libbenchmark-dev zlib1g-dev
    fonts-wine fonts-dejavu-core
    xvfb xauth xdotool x11-utils openbox imagemagick
    desktop-file-utils appstream valgrind lintian dpkg-dev libxcb1-dev
    pkg-config python3 python3-numpy strace e2fsprogs
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt_get() {
    # Another installer may hold the dpkg lock for a while.
    for _ in $(seq 1 60); do
        apt-get -o DPkg::Lock::Timeout=60 "$@" && return 0
        sleep 5
    done
    return 1
}
apt_get update -q
apt_get install -y --no-install-recommends "${missing[@]}"

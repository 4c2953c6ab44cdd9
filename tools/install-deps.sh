#!/bin/sh
# Installs from Debian's packages whatever the build, the program and the tests need, make and
# the compiler among them, so that it works on a Debian 12 base system with nothing added. As
# root it installs them; otherwise it prints the exact sudo line and fails.
set -eu

packages="cmake g++ make clang-14 libclang-rt-14-dev
    qt6-base-dev qt6-image-formats-plugins qt6-svg-dev libqt6svg6 qt6-wayland
    libwmf-dev libemf2svg-dev
    libgtest-dev libbenchmark-dev zlib1g-dev libpng-dev
    fonts-wine fonts-dejavu-core
    xvfb xauth xdotool x11-utils openbox imagemagick
    sway wtype grim
    desktop-file-utils appstream valgrind lintian dpkg-dev libxcb1-dev
    pkg-config python3 python3-numpy strace e2fsprogs"

missing=
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing="$missing $p"
done
missing=${missing# }
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends $missing" >&2
    echo "then run the same command again." >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt_get() {
    # Another installer may hold the dpkg lock for a while.
    tries=1
    until apt-get -o DPkg::Lock::Timeout=60 "$@"; do
        [ "$tries" -lt 60 ] || return 1
        tries=$((tries + 1))
        sleep 5
    done
}
apt_get update -q
# One word a package: the list is split on purpose.
# shellcheck disable=SC2086
apt_get install -y --no-install-recommends $missing

#!/usr/bin/env bash
# Builds the Debian package from the build tree into a scratch folder, checks it with lintian
# and dpkg-deb, unpacks it into a scratch root, asks the unpacked program its version and
# starts it on a private X server until its window is mapped, and on a private Wayland
# compositor with no X server until its window is there.
# Usage: debian_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build_dir=$1 version=$2
source "$(dirname "$0")/../../tools/private-display.sh"
scratch=$(mktemp -d)
app=
cleanup() {
    if [[ -n "$app" ]]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    [[ -n "${private_display_server:-}" ]] && stop_private_display
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build_dir" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb="$scratch/out/quillmere_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { echo "FAIL: no $(basename "$deb"); made: $(ls "$scratch/out")" >&2; exit 1; }

# Errors and warnings both fail; informational tags are left to the reader. Lintian's own
# scratch files go with ours.
if ! TMPDIR=$scratch lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
    fail "lintian"
fi
grep -v "root privileges" "$scratch/lintian.log" || true

contents=$(dpkg-deb --contents "$deb" | awk '{print $1, $2, $NF}')
expect() {
    grep -qx -- "$1 root/root ./$2" <<<"$contents" || fail "not in the package as $1 root/root: $2"
}
app_id=io.github.quillmere.Quillmere
expect -rwxr-xr-x usr/bin/quillmere
expect -rwxr-xr-x usr/libexec/quillmere/metafile-reader
expect -rw-r--r-- "usr/share/applications/$app_id.desktop"
expect -rw-r--r-- "usr/share/metainfo/$app_id.metainfo.xml"
for size in 16 32 48 64 128 256; do
    expect -rw-r--r-- "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
for item in cloak helmet sword; do
    expect -rw-r--r-- "usr/share/quillmere/examples/$item.bmp"
done
expect -rw-r--r-- usr/share/doc/quillmere/copyright
expect -rw-r--r-- usr/share/doc/quillmere/changelog.gz
expect -rw-r--r-- usr/share/doc/quillmere/README.md.gz
expect -rw-r--r-- usr/share/man/man1/quillmere.1.gz
grep -q "^d.* ./usr/local/" <<<"$contents" && fail "the package installs under /usr/local"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libqt6svg6 libwmf libemf2svg libpng16-16 libc6 qt6-wayland; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
answer=$(env -u DISPLAY "$root/usr/bin/quillmere" --version 2>&1) ||
    fail "the unpacked program's --version failed: $answer"
[[ "$answer" == "quillmere $version" ]] || fail "--version says '$answer'"
# The unpacked program finds its metafile reader under libexec.
metafile="$(dirname "$0")/../support/red-square.wmf"
answer=$(env -u DISPLAY "$root/usr/bin/quillmere" --export "$metafile" --offset 0,0 \
    --output "$scratch/metafile.bmp" 2>&1) || fail "the unpacked program's metafile export: $answer"
start_private_display
"$root/usr/bin/quillmere" 2>"$scratch/app.log" &
app=$!
if ! timeout 30 xdotool search --sync --onlyvisible --pid "$app" --name "^Quillmere $version\$" \
    >/dev/null; then
    fail "the unpacked program showed no window: $(cat "$scratch/app.log")"
fi
kill -0 "$app" 2>/dev/null || fail "the unpacked program ended: $(cat "$scratch/app.log")"

if ! (env -u DISPLAY /usr/bin/python3 "$(dirname "$0")/../xvfb/wayland_start_check.py" \
    "$root/usr/bin/quillmere" "$scratch/wayland" 2>"$scratch/wayland.log"); then
    fail "the unpacked program showed no window on Wayland: $(cat "$scratch/wayland.log")"
fi

((failures == 0)) && echo "package $(basename "$deb") complete"
exit $((failures > 0))

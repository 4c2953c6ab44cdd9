#!/bin/bash
# Makes the README's screenshot: the program on a private X server with a window manager,
# started with the example cloak, the mouse over its clasp so that the magnifier shows it, and
# the window with its frame saved as docs/screenshot.png.
# Usage: tools/screenshot.sh [BUILD_DIR]   (run from anywhere; default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
source tools/private-display.sh
start_private_display --window-manager
app=
trap 'kill $app 2>/dev/null || true; stop_private_display' EXIT

caption="Quillmere $("$build/bin/quillmere" --version | cut -d ' ' -f 2)"
"$build/bin/quillmere" "$build/share/quillmere/examples/cloak.bmp" &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1)
xdotool windowactivate --sync "$window"
sleep 1  # the window manager settles the frame
read -r left top < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')

# Over the clasp at (90, 84) in the view, which lies at (8, 8).
xdotool mousemove $((left + 99)) $((top + 92)) mousemove $((left + 98)) $((top + 92))
sleep 1
read -r frame_left frame_right frame_top frame_bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed 's/.*= //; s/,//g')
/usr/bin/import -window root -crop "$((471 + frame_left + frame_right))x$((423 + frame_top + \
    frame_bottom))+$((left - frame_left))+$((top - frame_top))" +repage docs/screenshot.png
echo "docs/screenshot.png written"

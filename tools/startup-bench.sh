#!/usr/bin/env bash
# Start-up of the program against a bare Qt window of the same size and title (and the same
# window with one line of text), on a private X server with a window manager, all measured in
# the same run, in turn.
# Usage: startup-bench.sh BUILD_DIR [startup_driver options] [more programs to compare]
set -euo pipefail
build=$1
shift
scratch=$(mktemp -d)
server= wm=
cleanup() {
    [[ -n "$wm" ]] && kill "$wm" 2>/dev/null
    [[ -n "$server" ]] && kill "$server" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
server=$!
for _ in $(seq 200); do [[ -s "$scratch/display" ]] && break; sleep 0.05; done
[[ -s "$scratch/display" ]] || { echo "startup-bench: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
"$build/bench/startup_driver" "$build/bench/startup_baseline" "$build/bench/startup_text_window" \
    "$build/bin/quillmere" "$@"

# Sourced by the scripts that need a display of their own, beside whatever else runs:
# start_private_display starts Xvfb on a free display number (and openbox, given
# --window-manager) and exports DISPLAY, QT_QPA_PLATFORM and a private XDG_RUNTIME_DIR;
# stop_private_display ends both and removes the folder.

start_private_display() {
    private_display_dir=$(mktemp -d)
    private_display_wm=
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$private_display_dir/display" \
        2>"$private_display_dir/xvfb.log" &
    private_display_server=$!
    for _ in $(seq 200); do
        [[ -s "$private_display_dir/display" ]] && break
        sleep 0.05
    done
    if [[ ! -s "$private_display_dir/display" ]]; then
        echo "Xvfb did not start: $(cat "$private_display_dir/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=":$(head -1 "$private_display_dir/display")" QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=$private_display_dir
    if [[ "${1:-}" == --window-manager ]]; then
        openbox >/dev/null 2>&1 &
        private_display_wm=$!
        for _ in $(seq 200); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
            sleep 0.05
        done
    fi
}

stop_private_display() {
    local process
    for process in $private_display_wm $private_display_server; do
        kill "$process" 2>/dev/null || true
        wait "$process" 2>/dev/null || true
    done
    rm -rf "$private_display_dir"
}

#!/bin/bash
# The program in a real X window: it starts showing the Man body, a click on the view swaps
# it for the colour and back, and Alt+F4 ends it cleanly.
# Usage: real_window_test.sh <program> <man.body> <output folder for the screenshots>
set -u
program=$1
body=$2
out=$3

if [ -z "${QUILLMERE_IN_XVFB:-}" ]; then
    mkdir -p "$out"
    exec env QUILLMERE_IN_XVFB=1 QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

fail() {
    echo "FAIL: $*" >&2
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    kill "$wm" 2>/dev/null
    exit 1
}

openbox &
wm=$!
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

caption="Quillmere $("$program" --version | cut -d ' ' -f 2)"
"$program" &
app=$!
window=$(timeout 30 xdotool search --sync --name "^$caption\$" | head -n 1)
[ -n "$window" ] || fail "no window captioned $caption"
xdotool windowactivate --sync "$window" >/dev/null 2>&1

# The client area's origin on the screen; the view lies at (8, 8) in it.
client_origin() {
    xwininfo -id "$window" |
        awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}
# Centred on the screen when first shown: the client area's centre is off the screen's
# centre by half the title bar at most. The window manager places the frame after the window
# is found, so its place is read again for a while before it counts as wrong.
centred() {
    local centre_x=$((left + 471 / 2 - 1024 / 2)) centre_y=$((top + 423 / 2 - 768 / 2))
    [ ${centre_x#-} -le 12 ] && [ ${centre_y#-} -le 16 ]
}
for _ in $(seq 50); do
    read -r left top < <(client_origin)
    centred && break
    sleep 0.1
done
centred || fail "window not centred: client area at ($left, $top)"
view_x=$((left + 8))
view_y=$((top + 8))

# "r,g,b" of a pixel of the stored body (little-endian blue, green, red, alpha after 8 bytes).
body_pixel() {
    od -An -tu1 -j $((8 + ($2 * 260 + $1) * 4)) -N3 "$body" | awk '{print $3 "," $2 "," $1}'
}

# Reads the screen through the X server: "r,g,b" of each view pixel "x y" given, one a line.
screen="/usr/bin/python3 $(dirname "$0")/xscreen.py"
view_pixels() {
    local points=()
    for point in "$@"; do
        read -r x y <<<"$point"
        points+=($((x + view_x)) $((y + view_y)))
    done
    $screen rgb "${points[@]}"
}

# Waits until every "x y r,g,b" given shows on screen; the screen is kept as $1.png.
expect_view() {
    local name=$1
    shift
    local points=() wanted=()
    for sample in "$@"; do
        read -r x y rgb <<<"$sample"
        points+=("$x $y")
        wanted+=("$rgb")
    done
    local shown=()
    for _ in $(seq 30); do
        mapfile -t shown < <(view_pixels "${points[@]}")
        [ "${shown[*]}" = "${wanted[*]}" ] && break
        sleep 0.2
    done
    $screen png "$out/$name.png"
    [ "${shown[*]}" = "${wanted[*]}" ] && return 0
    for i in "${!points[@]}"; do
        echo "view (${points[$i]}): shows ${shown[$i]}, expected ${wanted[$i]}" >&2
    done
    fail "$name: the view does not show what it should"
}

figure=()
for point in "90 70" "90 100" "80 130" "100 160"; do
    read -r x y <<<"$point"
    figure+=("$x $y $(body_pixel "$x" "$y")")
done
printf '%s\n' "${figure[@]}" | grep -qv ' 0,0,0$' || fail "no figure pixel among the samples"
margin_black=("300 100 0,0,0" "100 280 0,0,0" "259 236 0,0,0")
expect_view start "${figure[@]}" "${margin_black[@]}"

xdotool mousemove $((view_x + 200)) $((view_y + 120)) click 1
expect_view colour "300 100 0,255,0" "100 280 0,255,0" "90 100 0,255,0"

# Past the double-click time, or the second press would rightly count as no click.
sleep 0.6
xdotool mousemove $((view_x + 200)) $((view_y + 121)) click 1
expect_view body-again "${figure[@]}" "${margin_black[@]}"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 50); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "still running 5 s after Alt+F4"
wait "$app"
status=$?
app=
kill "$wm" 2>/dev/null
[ "$status" = 0 ] || fail "exit code $status"
echo "PASS"

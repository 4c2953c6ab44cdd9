#!/usr/bin/env bash
# Start-up of the program against a Qt window of the same size and title with one line of text
# in it, the fair baseline, since any window with text starts the font system (and the same
# window bare, for reference), on a private X server with a window manager, all measured in the
# same run, in turn.
# Usage: startup-bench.sh BUILD_DIR [startup_driver options] [more programs to compare]
set -euo pipefail
build=$1
shift
source "$(dirname "$0")/private-display.sh"
start_private_display --window-manager
trap stop_private_display EXIT
"$build/bench/startup_driver" "$build/bench/startup_text_window" "$build/bench/startup_bare_window" \
    "$build/bin/quillmere" "$@"

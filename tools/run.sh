#!/usr/bin/env bash
# Starts the program, or says in one line how to get a display when there is none.
set -euo pipefail
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "quillmere: no display found; start it on a virtual one with: xvfb-run -a make run" >&2
    exit 1
fi
exec "$@"

#!/bin/sh
# Fails when a test run left anything in the folders that CTest and its test discovery run
# with: a test that wrote there wrote outside its own folders (HOME, XDG_*, TMPDIR).
# Usage: check-outside-writes.sh BUILD_DIR...
set -eu
status=0
for build in "$@"; do
    outside=$build/test-folders/outside
    [ -d "$outside" ] || continue
    written=$(find "$outside" -mindepth 2 | sort)
    if [ -n "$written" ]; then
        echo "A test wrote outside its own folders (its HOME, XDG_* or TMPDIR was not its own):" >&2
        echo "$written" >&2
        status=1
    fi
done
exit $status

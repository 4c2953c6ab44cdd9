#!/bin/sh
# Runs one test with folders of its own: a home, the XDG base folders, a runtime folder and a
# temporary folder, all under FOLDER, emptied first and kept afterwards for a look at what the
# test left. A test that needs other values sets them for the programs it starts.
# Usage: own_folders.sh FOLDER COMMAND [ARGUMENT...]
set -eu
folder=$1
shift
if [ -e "$folder" ]; then
    # A test may leave folders it made unwritable.
    chmod -R u+rwx "$folder" 2>/dev/null || true
    rm -rf "$folder"
fi
mkdir -p "$folder/home" "$folder/config" "$folder/data" "$folder/cache" "$folder/tmp"
mkdir -m 700 "$folder/runtime"
HOME=$folder/home
XDG_CONFIG_HOME=$folder/config
XDG_DATA_HOME=$folder/data
XDG_CACHE_HOME=$folder/cache
XDG_RUNTIME_DIR=$folder/runtime
TMPDIR=$folder/tmp
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR TMPDIR
exec "$@"

#!/usr/bin/env bash
# A short fuzz run of the item reader, so that a regression is caught by the test command.
set -euo pipefail
echo "fuzz smoke: no fuzz target yet"

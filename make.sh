#!/bin/sh
# The first command on a Debian 12 machine with nothing added, not even make or a compiler:
# installs what is missing from Debian's packages, then goes on as make with the same targets.
#   ./make.sh run      ./make.sh test      (also bench, package)
set -eu
cd "$(dirname "$0")"
tools/install-deps.sh
exec make "$@"

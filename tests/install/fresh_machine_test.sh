#!/usr/bin/env bash
# The README's first command on a Debian 12 base system: make, the compiler and cmake absent from
# PATH and from dpkg's records. Stand-ins for dpkg-query, apt-get and id play the system: apt-get
# "installs" a package by recording it and, for make, cmake and g++, by putting a stand-in on
# PATH. Checked: as another user the exact sudo line and nothing run; as root the packages
# installed, make among them, and then make run with the same targets; once all is there,
# straight on to make.
# Usage: fresh_machine_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

system=$scratch/system
bin=$system/bin
mkdir -p "$bin"
: >"$system/installed"
: >"$system/calls"
# A base system's own tools; sh itself is /bin/sh, named by the scripts.
for tool in cat chmod dirname sleep; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done

cat >"$bin/dpkg-query" <<'STANDIN'
#!/bin/sh
# dpkg-query -W -f=FORMAT PACKAGE: installed ones only.
for p; do :; done
while read -r installed; do
    [ "$installed" = "$p" ] && { printf 'install ok installed'; exit 0; }
done <"$SYSTEM/installed"
echo "dpkg-query: no packages found matching $p" >&2
exit 1
STANDIN
cat >"$bin/apt-get" <<'STANDIN'
#!/bin/sh
echo "apt-get $*" >>"$SYSTEM/calls"
[ "$(id -u)" -eq 0 ] || { echo "apt-get: are you root?" >&2; exit 100; }
installing=
for word; do
    [ -n "$installing" ] && case $word in
        -*) ;;
        *) echo "$word" >>"$SYSTEM/installed"
           case $word in make | cmake | g++)
               printf '#!/bin/sh\necho "%s $*" >>"$SYSTEM/calls"\n' "$word" >"$SYSTEM/bin/$word"
               chmod +x "$SYSTEM/bin/$word" ;;
           esac ;;
    esac
    [ "$word" = install ] && installing=yes
done
exit 0
STANDIN
# shellcheck disable=SC2016 # expanded by the stand-in
printf '#!/bin/sh\necho "$USER_ID"\n' >"$bin/id"
chmod +x "$bin"/*

# The source tree's entry point and installer, copied so that nothing else of it can be reached.
tree=$scratch/tree
mkdir -p "$tree/tools"
cp "$source_dir/make.sh" "$tree/"
cp "$source_dir/tools/install-deps.sh" "$tree/tools/"

entry() {  # USER_ID ARGUMENTS...: runs ./make.sh on the stand-in system; its output in $out
    local user_id=$1
    shift
    : >"$system/calls"
    status=0
    out=$(cd "$tree" && env -i PATH="$bin" SYSTEM="$system" USER_ID="$user_id" ./make.sh "$@" 2>&1) ||
        status=$?
}

PATH=$bin command -v make >/dev/null && fail "make is on the stand-in PATH before any install"

# Another user: told the exact line, nothing installed, make not run.
entry 1000 test
line=$(grep -o 'sudo apt-get update && sudo apt-get install -y --no-install-recommends .*' <<<"$out" || true)
[[ $status -ne 0 ]] || fail "as another user, with packages missing, it succeeded: $out"
[[ -n "$line" ]] || fail "as another user it printed no sudo line: $out"
for p in make g++ cmake; do
    grep -qw -- "$p" <<<"${line#*recommends }" || fail "the sudo line lacks $p: $line"
done
[[ ! -s "$system/calls" ]] || fail "as another user it ran: $(cat "$system/calls")"

# Root: the packages the line named, installed after an update, then make with the targets.
entry 0 run
[[ $status -eq 0 ]] || fail "as root it failed ($status): $out"
expected="apt-get -o DPkg::Lock::Timeout=60 update -q
apt-get -o DPkg::Lock::Timeout=60 install -y --no-install-recommends ${line#*recommends }
make run"
[[ "$(cat "$system/calls")" == "$expected" ]] ||
    fail "as root it ran:"$'\n'"$(cat "$system/calls")"$'\n'"expected:"$'\n'"$expected"

# Everything there: no installer, straight to make, for any user.
entry 1000 test
[[ $status -eq 0 && "$(cat "$system/calls")" == "make test" ]] ||
    fail "with nothing missing it ran: $(cat "$system/calls") ($status: $out)"

((failures == 0)) && echo "the first command works on a base system"
exit $((failures > 0))

#!/usr/bin/env bash
# A short fuzz run of the item reader, so that a regression is caught by the test command:
# builds the fuzz preset, seeds from the bitmap corpus and the codec's regression fixtures, and
# fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target item_reader_fuzzer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/seeds"
corpus=../shared/corpus/bmpsuite
for folder in "$corpus/g" "$corpus/q" "$corpus/b" tests/codec/regressions; do
    [[ -d "$folder" ]] && cp "$folder"/* "$work/seeds/" 2>/dev/null || true
done

# A few bytes of run-length data may declare the largest picture accepted (1 GiB of pixels),
# which the sanitizer's bookkeeping roughly doubles: room for that is not a finding.
build/fuzz/fuzz/item_reader_fuzzer -dict=fuzz/bmp.dict -max_total_time="$seconds" \
    -rss_limit_mb=8192 -timeout=20 -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
echo "fuzz smoke: no finding in ${seconds} s"

#!/usr/bin/env bash
# A short fuzz run of the item reader and the PNG decoder, so that a regression is caught by the
# test command: builds the fuzz preset, seeds from the bitmap corpus, the codec's regression
# fixtures and small PNG pictures, and fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target item_reader_fuzzer png_decoder_fuzzer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/seeds" "$work/png-corpus"
corpus=../shared/corpus/bmpsuite
for folder in "$corpus/g" "$corpus/q" "$corpus/b" tests/codec/regressions fuzz/png-seeds; do
    [[ -d "$folder" ]] && cp "$folder"/* "$work/seeds/" 2>/dev/null || true
done

# A few bytes of run-length data may declare the largest picture accepted (1 GiB of pixels),
# which the sanitizer's bookkeeping roughly doubles: room for that is not a finding.
share=$((seconds / 2))
build/fuzz/fuzz/item_reader_fuzzer -dict=fuzz/bmp.dict -max_total_time="$share" \
    -rss_limit_mb=8192 -timeout=20 -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
build/fuzz/fuzz/png_decoder_fuzzer -dict=fuzz/png.dict -max_total_time="$((seconds - share))" \
    -rss_limit_mb=8192 -timeout=20 -print_final_stats=1 -artifact_prefix="$work/" \
    "$work/png-corpus" fuzz/png-seeds
echo "fuzz smoke: no finding in ${seconds} s"

#!/usr/bin/env bash
# A short run of the fuzz targets built in BUILD_DIR (the sanitize preset's, by default): those
# named, or all, the time shared between them. Every input that crashes, leaks, runs out of
# memory or times out is kept in this run's folder under build/fuzz-findings, and the run fails
# naming each one with the command that replays it. The targets' working corpora grow in
# BUILD_DIR/fuzz-corpus.
# Usage: fuzz-smoke.sh [BUILD_DIR [TARGET...]]        FUZZ_SECONDS: the total time (60 s)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build/sanitize}" && pwd)
shift $(($# > 0 ? 1 : 0))
seconds=${FUZZ_SECONDS:-60}
targets_file=$build_dir/fuzz-targets.tsv
[[ -s "$targets_file" ]] || { echo "no fuzz targets in $build_dir: build the sanitize preset" >&2; exit 2; }
targets=()
while IFS= read -r line; do
    name=${line%%$'\t'*}
    if [[ $# -eq 0 || " $* " == *" $name "* ]]; then
        targets+=("$line")
    fi
done <"$targets_file"
[[ ${#targets[@]} -gt 0 ]] || { echo "no fuzz target named $* in $build_dir" >&2; exit 2; }

label=
(($# == 1)) && label=-$1
mkdir -p "$(dirname "$build_dir")/fuzz-findings"
run=$(mktemp -d "$(dirname "$build_dir")/fuzz-findings/$(date -u +%Y%m%d-%H%M%S)$label-XXXX")
echo "fuzz smoke: ${#targets[@]} target(s), ${seconds} s in all; findings and logs go to $run"

share=$(( (seconds + ${#targets[@]} - 1) / ${#targets[@]} ))
failed=0
for line in "${targets[@]}"; do
    IFS=$'\t' read -r name binary dict seeds <<<"$line"
    corpus=$build_dir/fuzz-corpus/$name
    mkdir -p "$corpus" "$run/$name"
    IFS=: read -ra candidates <<<"$seeds"
    folders=()
    for folder in "${candidates[@]}"; do
        [[ -d "$folder" ]] && folders+=("$folder")
    done
    options=(-max_total_time="$share" -timeout=20 -print_final_stats=1
             -artifact_prefix="$run/$name/")
    [[ -n "$dict" ]] && options+=(-dict="$dict")
    # A few bytes of run-length data may declare the largest picture accepted (1 GiB of
    # pixels), which the sanitizer's bookkeeping roughly doubles: room for that is not a finding.
    options+=(-rss_limit_mb=8192)
    if "$binary" "${options[@]}" "$corpus" "${folders[@]}" >"$run/$name.log" 2>&1; then
        echo "$name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$run/$name.log" | tail -1 ||
            echo "done"), no finding"
        continue
    fi
    failed=1
    echo "$name: FAILED; from its log, $run/$name.log:" >&2
    # The sanitizer's or libFuzzer's verdict and the innermost frames where it was found.
    awk '/(ERROR|WARNING): |SUMMARY: / { print; next }
         /^ +#[0-9]+ / { if (stack == 0 && ++frames <= 6) print; next }
         frames > 0 { stack = 1 }' "$run/$name.log" >&2
    found=("$run/$name"/*)
    if [[ ! -e "${found[0]}" ]]; then
        echo "  it kept no input (see the log)" >&2
        continue
    fi
    for input in "${found[@]}"; do
        echo "  kept: $input" >&2
        echo "  replay: $binary $input" >&2
    done
    echo "  once fixed, add it to ${candidates[0]}, which every run starts from" >&2
done

if ((failed)); then
    echo "fuzz smoke: FAILED" >&2
    exit 1
fi
echo "fuzz smoke: no finding"

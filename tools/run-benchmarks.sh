#!/usr/bin/env bash
# Runs every benchmark of the release build; each compares against a baseline in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target raster_bench storage_bench gui_bench quillmere \
    startup_bare_window startup_text_window startup_driver
build/default/bench/raster_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
build/default/bench/storage_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    build/default/bin/gui_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
tools/startup-bench.sh build/default

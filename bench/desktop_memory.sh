#!/usr/bin/env bash
# The desktop program's peak memory with a large native model file open: the car model with a
# table of random options evaluated and saved (lumo-cli evaluate --save), opened by
# bench_desktop_memory as the program opens a file (offscreen), which then shows the model,
# option and evaluation pages in turn and prints the time and the peak resident memory after
# each step.
#
#   bench/desktop_memory.sh [-h] [-n OPTIONS] [-k DIR] [-r REFERENCE_BENCH_DESKTOP_MEMORY]
#
#   -h  print this help
#   -n  number of options (default 1000000)
#   -k  keep the data in DIR (default: a temporary folder, removed at the end)
#   -r  also run another bench_desktop_memory (built from an older tree, say) on the same file
# LUMO_CLI and BUILD_DIR choose the programs (default build/bin/).
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"
DESKTOP_MEMORY=${DESKTOP_MEMORY:-$BUILD_DIR/bin/bench_desktop_memory}

bench_options "$@"
bench_need /usr/bin/time "$LUMO_CLI" "$CAR_DATA" "$DESKTOP_MEMORY"
bench_workdir "$keep"
bench_car_data "$options"
cd "$WORK"

if [ ! -f big.lmo ] || [ "$(cat .big 2>/dev/null)" != "$options" ]; then
    echo "Saving the car model with $options evaluated options as big.lmo ..." >&2
    "$LUMO_CLI" evaluate car.lmo --options opts.tab --values text --transpose \
        -o evaluated.tab --save big.lmo
    echo "$options" >.big
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "The desktop program with a native file of $options options ($(du -m big.lmo | cut -f1) MB):"
echo "$DESKTOP_MEMORY"
"$DESKTOP_MEMORY" big.lmo 2>/dev/null
if [ -n "$ref" ]; then
    echo "$ref"
    "$ref" big.lmo 2>/dev/null
fi

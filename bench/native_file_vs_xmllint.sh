#!/usr/bin/env bash
# Reading and writing a large native model file side by side with xmllint --stream: the car model
# with a table of random options evaluated and saved (lumo-cli evaluate --save), then read by
# xmllint --stream --noout, read by lumo-cli info and read and written again by lumo-cli convert.
# The file written must be the file read, byte for byte (the creation time aside). Prints wall
# time, processor time and peak memory of each run; writing takes about convert minus info.
#
#   bench/native_file_vs_xmllint.sh [-h] [-n OPTIONS] [-k DIR] [-r REFERENCE_LUMO_CLI]
#
#   -h  print this help
#   -n  number of options (default 1000000)
#   -k  keep the data and outputs in DIR (default: a temporary folder, removed at the end)
#   -r  also time another lumo-cli (an older build, say) reading and writing the same file, and
#       check that both write the same bytes
# LUMO_CLI and BUILD_DIR choose the programs (default build/bin/).
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"

bench_options "$@"
bench_need xmllint /usr/bin/time "$LUMO_CLI" "$CAR_DATA"
bench_workdir "$keep"
bench_car_data "$options"
cd "$WORK"

if [ ! -f big.lmo ] || [ "$(cat .big 2>/dev/null)" != "$options" ]; then
    echo "Saving the car model with $options evaluated options as big.lmo ..." >&2
    "$LUMO_CLI" evaluate car.lmo --options opts.tab --values text --transpose \
        -o evaluated.tab --save big.lmo
    echo "$options" >.big
fi

bench_run xmllint xmllint --stream --noout big.lmo
bench_run lumo_read "$LUMO_CLI" info big.lmo
bench_run lumo_convert "$LUMO_CLI" convert big.lmo copy.lmo
if [ -n "$ref" ]; then
    bench_run ref_read "$ref" info big.lmo
    bench_run ref_convert "$ref" convert big.lmo ref-copy.lmo
fi

# Byte for byte, but for the time of writing.
same_but_created() {
    cmp -s <(grep -v '^  <CREATED>' "$1") <(grep -v '^  <CREATED>' "$2")
}
if ! same_but_created big.lmo copy.lmo; then
    echo "$0: lumo-cli convert did not write the file it read" >&2
    exit 1
fi
if [ -n "$ref" ] && ! same_but_created copy.lmo ref-copy.lmo; then
    echo "$0: the two lumo-cli programs write different files" >&2
    exit 1
fi
if [ -n "$ref" ] && ! cmp -s lumo_read.out ref_read.out; then
    echo "$0: the two lumo-cli programs read different models" >&2
    exit 1
fi

echo "Reading and writing a native file of $options options ($(du -m big.lmo | cut -f1) MB;" \
     "files identical):"
bench_report
bench_ratio lumo_read xmllint
awk -v c="$WALL_lumo_convert" -v r="$WALL_lumo_read" -v cc="$CPU_lumo_convert" \
    -v cr="$CPU_lumo_read" 'BEGIN {
    printf "writing (convert - read): wall %.2f s, cpu %.2f s; writing / reading: wall %.2fx, cpu %.2fx\n",
           c - r, cc - cr, (r > 0 ? (c - r) / r : 0), (cr > 0 ? (cc - cr) / cr : 0) }'
if [ -n "$ref" ]; then
    bench_ratio ref_read lumo_read
    bench_ratio ref_convert lumo_convert
fi

# Shared by the comparison scripts of bench/: finding the programs, making the test data and
# timing commands side by side. Sourced, not run.

BENCH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$BENCH_ROOT/build}
LUMO_CLI=${LUMO_CLI:-$BUILD_DIR/bin/lumo-cli}
CAR_DATA=${CAR_DATA:-$BUILD_DIR/bin/bench_car_data}

# bench_options "$@": the options of every comparison script (-h, -n N, -k DIR, -r OTHER) into
# $options, $keep and $ref.
bench_options() {
    options=1000000
    keep=
    ref=
    local opt OPTIND=1
    while getopts "hn:k:r:" opt; do
        case $opt in
        n) options=$OPTARG ;;
        k) keep=$OPTARG ;;
        r) ref=$OPTARG ;;
        h) bench_usage; exit 0 ;;
        *) bench_usage >&2; exit 2 ;;
        esac
    done
}

bench_need() {
    local p
    for p in "$@"; do
        if ! command -v "$p" >/dev/null 2>&1 && [ ! -x "$p" ]; then
            echo "$0: $p is missing (scripts/install-deps.sh installs the tools; build the" \
                 "programs with cmake --build build --target lumo-cli bench_car_data)" >&2
            exit 1
        fi
    done
}

# bench_workdir [KEEP]: a working folder for the data; removed on exit unless KEEP names one.
bench_workdir() {
    if [ -n "${1:-}" ]; then
        mkdir -p "$1"
        WORK=$(cd "$1" && pwd)
    else
        WORK=$(mktemp -d "${TMPDIR:-/tmp}/lumo-bench.XXXXXX")
        trap 'rm -rf "$WORK"' EXIT
    fi
}

# bench_car_data N: the car model and the option tables of N options in $WORK (made once).
bench_car_data() {
    local n=$1
    if [ ! -f "$WORK/opts.tab" ] || [ "$(cat "$WORK/.options" 2>/dev/null)" != "$n" ]; then
        echo "Making the car model and option tables of $n options in $WORK ..." >&2
        "$CAR_DATA" "$WORK" "$n"
        echo "$n" >"$WORK/.options"
    fi
}

RESULTS=()
# Runs per command: the fastest counts (the machine is shared; the others only waited longer).
BENCH_REPEAT=${BENCH_REPEAT:-5}

# bench_run LABEL COMMAND...: runs the command BENCH_REPEAT times under /usr/bin/time -v,
# standard output to $WORK/LABEL.out; records the fastest run's wall time (to the millisecond),
# its processor time and the highest peak memory. A failing command stops the script with its
# message.
bench_run() {
    local label=$1
    shift
    local log="$WORK/$label.time"
    local best="" cpu="" rss=0 i
    for ((i = 0; i < BENCH_REPEAT; i++)); do
        local start end wall
        # Each run starts with the disk idle: what an earlier run left to write is written first,
        # untimed.
        sync
        # The shell's own clock: no process started around the command is timed with it.
        start=$EPOCHREALTIME
        if ! /usr/bin/time -v -o "$log" "$@" >"$WORK/$label.out" 2>"$WORK/$label.err"; then
            echo "$0: $label failed: $*" >&2
            cat "$WORK/$label.err" >&2
            exit 1
        fi
        end=$EPOCHREALTIME
        wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
        local run_cpu run_rss
        run_cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {printf "%.2f", u + s}' "$log")
        run_rss=$(awk -F': ' '/Maximum resident set size/ {printf "%.0f", $2 / 1024}' "$log")
        if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$wall
            cpu=$run_cpu
        fi
        [ "$run_rss" -gt "$rss" ] && rss=$run_rss
    done
    eval "WALL_$label=$best CPU_$label=$cpu RSS_$label=$rss"
    RESULTS+=("$(printf '%-22s %9.3f s %9.2f s %8d MB   %s' "$label" "$best" "$cpu" "$rss" "$*")")
}

bench_report() {
    printf '%-22s %11s %11s %11s   %s\n' "run" "wall" "cpu" "peak" "command (best of $BENCH_REPEAT)"
    local line
    for line in "${RESULTS[@]}"; do
        printf '%s\n' "$line"
    done
}

# bench_ratio A B: A's wall time divided by B's (how many times faster B is than A), and the
# same for processor time.
bench_ratio() {
    local a=$1 b=$2
    local wa wb ca cb
    eval "wa=\$WALL_$a wb=\$WALL_$b ca=\$CPU_$a cb=\$CPU_$b"
    awk -v wa="$wa" -v wb="$wb" -v ca="$ca" -v cb="$cb" -v a="$a" -v b="$b" 'BEGIN {
        printf "%s / %s: wall %.2fx, cpu %.2fx\n", a, b, (wb > 0 ? wa / wb : 0), (cb > 0 ? ca / cb : 0) }'
}

# bench_usage: the calling script's comment header (its usage), everything before its first line
# of code.
bench_usage() {
    awk 'NR > 1 && /^#/ { print; next } NR > 1 { exit }' "$0"
}

#!/usr/bin/env bash
# Batch evaluation side by side with SQLite: a table of random options over the public car table
# (six basic attributes, 1,728 rules) evaluated by lumo-cli evaluate, and the same work done by
# sqlite3 as an indexed join of the option table with the rule table, result written to a file.
# Checks that both give every option the same class; prints wall time, processor time and peak
# memory of each run and the ratios. As a floor, each output is also copied by dd into a file it
# replaces and synced (conv=fdatasync), as lumo-cli puts its output on the disk before it replaces
# the old file: what merely writing those bytes safely costs on this machine. (sqlite3 leaves its
# output to be written later.)
#
#   bench/evaluate_vs_sqlite.sh [-h] [-n OPTIONS] [-k DIR] [-r REFERENCE_LUMO_CLI]
#
#   -h  print this help
#   -n  number of options (default 1000000)
#   -k  keep the data and outputs in DIR (default: a temporary folder, removed at the end)
#   -r  also time another lumo-cli (an older build, say) on the same tables, each form right
#       after this one's, and check that both write the same files
# LUMO_CLI and BUILD_DIR choose the programs (default build/bin/).
set -euo pipefail
source "$(dirname "$0")/bench-common.sh"

bench_options "$@"
bench_need sqlite3 /usr/bin/time "$LUMO_CLI" "$CAR_DATA"
bench_workdir "$keep"
bench_car_data "$options"
cp "$BENCH_ROOT/tests/data/public/car.data" "$WORK/rules.csv"
cd "$WORK"

# The database's whole job: read both tables, index the rules, join, write the classes in input
# order.
cat >join.sql <<'SQL'
CREATE TABLE rules(buying TEXT, maint TEXT, doors TEXT, persons TEXT, lug_boot TEXT,
                   safety TEXT, class TEXT);
CREATE TABLE opts(name TEXT, buying TEXT, maint TEXT, doors TEXT, persons TEXT, lug_boot TEXT,
                  safety TEXT);
.import --csv rules.csv rules
.mode tabs
.import --skip 1 opts.tab opts
CREATE UNIQUE INDEX rules_key ON rules(buying, maint, doors, persons, lug_boot, safety);
.output sqlite-result.tab
SELECT o.name, r.class, o.buying, o.maint, o.doors, o.persons, o.lug_boot, o.safety
  FROM opts o JOIN rules r USING (buying, maint, doors, persons, lug_boot, safety)
  ORDER BY o.rowid;
.output stdout
SQL

common=(car.lmo --values text)
# The four forms: LABEL, output file and the options of each.
forms=(
    "lumo lumo.tab --options opts.tab --transpose"
    "lumo_csv lumo.csv --options opts.csv --csv --transpose"
    "lumo_cols lumo-cols.tab --options opts-cols.tab --no-transpose"
    "lumo_json lumo.json --options opts.tab --transpose --json"
)
bench_run sqlite sqlite3 :memory: -init join.sql .quit
for form in "${forms[@]}"; do
    read -r label out args <<<"$form"
    # shellcheck disable=SC2086 # the options are words
    bench_run "$label" "$LUMO_CLI" evaluate "${common[@]}" $args -o "$out"
    if [ -n "$ref" ]; then
        # shellcheck disable=SC2086
        bench_run "ref_$label" "$ref" evaluate "${common[@]}" $args -o "ref-$out"
    fi
done

# The floor: each output's bytes read from the cache and written over the previous copy, on the
# disk when dd ends.
for form in "${forms[@]}"; do
    read -r label out args <<<"$form"
    bench_run "copy_${label#lumo_}" dd if="$out" of="copy-$out" bs=1M conv=fdatasync status=none
done

# The same class for every option, in the same order.
tail -n +2 lumo.tab | tr -d '\r' | cut -f1,2 >lumo-classes.tab
cut -f1,2 sqlite-result.tab >sqlite-classes.tab
if ! cmp -s lumo-classes.tab sqlite-classes.tab; then
    echo "$0: lumo-cli and sqlite3 give different classes:" >&2
    diff lumo-classes.tab sqlite-classes.tab | head >&2
    exit 1
fi
if [ -n "$ref" ]; then
    for form in "${forms[@]}"; do
        read -r label out args <<<"$form"
        if ! cmp -s "$out" "ref-$out"; then
            echo "$0: the two lumo-cli programs write different files ($out)" >&2
            exit 1
        fi
    done
fi

echo "Evaluating $options options of the car table (classes identical):"
bench_report
for v in lumo lumo_csv lumo_cols lumo_json; do
    bench_ratio sqlite "$v"
done
# How long each evaluation takes beside the copy of its output alone.
for v in lumo lumo_csv lumo_cols lumo_json; do
    bench_ratio "$v" "copy_${v#lumo_}"
done
if [ -n "$ref" ]; then
    for v in lumo lumo_csv lumo_cols lumo_json; do
        bench_ratio "ref_$v" "$v"
    done
fi

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and
# fuzzes some of them for a while.
#   scripts/fuzz.sh [TARGET...|all] [SECONDS]     e.g. scripts/fuzz.sh xml lif 1800
# FUZZ_JOBS=N runs N targets at once (default 1). The seeds of fuzz/corpus/TARGET/ are read but
# not changed: inputs the fuzzer finds new coverage with are kept in fuzz/work/TARGET/, crashes and
# failed round trips in fuzz/findings/TARGET/ (copy those into the corpus as regression files once
# fixed). A log per target is left in fuzz/work/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds=60
targets=()
for arg in "$@"; do
  if [[ "$arg" =~ ^[0-9]+$ ]]; then seconds="$arg"; else targets+=("$arg"); fi
done
if [ ${#targets[@]} -eq 0 ] || [ "${targets[0]}" = all ]; then
  targets=()
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_FUZZ=ON \
  -DLUMO_BUILD_GUI=OFF -DLUMO_BUILD_BENCH=OFF -DLUMO_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
run() {
  local t="$1"
  mkdir -p "fuzz/findings/$t" "fuzz/work/$t"
  echo "== fuzzing $t for $seconds s (log in fuzz/work/$t.log)"
  "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -artifact_prefix="fuzz/findings/$t/" \
    -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 "fuzz/work/$t" "fuzz/corpus/$t" \
    >"fuzz/work/$t.log" 2>&1 || echo "!! $t stopped with a finding: see fuzz/findings/$t/"
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "fuzz/work/$t.log" |
    sed "s/^/$t: /" || true
}
jobs="${FUZZ_JOBS:-1}"
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run "$t" &
done
wait

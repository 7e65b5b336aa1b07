#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes one of them (or all) for a while.
#   scripts/fuzz.sh [TARGET] [SECONDS]      e.g. scripts/fuzz.sh xml 1800
# New findings land in fuzz/findings/TARGET/; the corpus grows in fuzz/corpus/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
target="${1:-all}"
seconds="${2:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_FUZZ=ON \
  -DLUMO_BUILD_GUI=OFF -DLUMO_BUILD_BENCH=OFF -DLUMO_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all" >/dev/null
cmake --build build-fuzz -j "$(nproc)"
targets=()
if [ "$target" = all ]; then
  for f in build-fuzz/fuzz/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
else
  targets=("$target")
fi
for t in "${targets[@]}"; do
  mkdir -p "fuzz/findings/$t" "fuzz/corpus/$t"
  echo "== fuzzing $t for $seconds s"
  "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -artifact_prefix="fuzz/findings/$t/" \
    -print_final_stats=1 "fuzz/corpus/$t"
done

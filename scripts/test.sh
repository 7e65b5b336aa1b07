#!/usr/bin/env bash
# Installs what is missing, builds LUMO and runs every test (without a display: GUI tests run
# offscreen). Then builds the core, lumo-cli and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs those tests again; any sanitizer report fails the run.
# LUMO_SKIP_SANITIZE=1 skips the second stage.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${LUMO_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== Sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON -DLUMO_BUILD_GUI=OFF \
        -DLUMO_BUILD_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi

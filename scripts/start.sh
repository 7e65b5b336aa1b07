#!/usr/bin/env bash
# Installs what is missing, builds LUMO and starts the desktop program on the example model.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
example="examples/Avto.lmo"
args=()
[ -f "$example" ] && args+=("$example")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<TXT
LUMO was built, but there is no display to show its window on (DISPLAY is not set).
Start it from a desktop session with:   build/bin/lumo ${args[*]:-}
or under a virtual display with:        xvfb-run -a -s "-screen 0 1280x800x24" build/bin/lumo ${args[*]:-}
Without a window, use the command-line companion, for example:
  build/bin/lumo-cli --help
  build/bin/lumo-cli info ${args[*]:-MODEL.lmo}
  build/bin/lumo-cli evaluate ${args[*]:-MODEL.lmo}
TXT
  exit 1
fi
exec build/bin/lumo "${args[@]}"

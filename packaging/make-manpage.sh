#!/usr/bin/env bash
# Writes the manual page of lumo-cli from the program's own help, so that the page follows the
# program: help2man turns `lumo-cli --help` into the page, and a COMMANDS section gets every
# subcommand that --help lists with that subcommand's --help.
# Usage: make-manpage.sh LUMO-CLI OUTPUT.1.gz
set -euo pipefail
cli=$1
out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

help=$("$cli" --help)
commands=$(sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p' <<<"$help")
if [ -z "$commands" ]; then
  echo "make-manpage.sh: '$cli --help' lists no subcommands" >&2
  exit 1
fi
# Text as roff: a backslash is written \e, a hyphen \- (so that options stay typeable), and a
# line may not start with a dot or an apostrophe.
roff() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\([.']\)/\\\\\&\1/"; }
# A described command line.
example() {
  printf '%s\n.PP\n.RS\n' "$1"
  roff <<<"$2"
  printf '.RE\n.PP\n'
}
{
  echo "[COMMANDS]"
  for c in $commands; do
    echo ".SS $c"
    echo ".nf"
    "$cli" "$c" --help | roff
    echo ".fi"
  done
  echo "[EXAMPLES]"
  example "The model's name, statistics and tree of criteria:" "lumo-cli info model.lmo"
  example "The model report as HTML:" "lumo-cli report model.lmo --format html -o report.html"
} >"$tmp/commands.h2m"

name=$(head -n 1 <<<"$help" | sed -e 's/\.$//')
version=$("$cli" --version | awk 'NR == 1 { print $NF }')
help2man --no-info --section=1 --name="$name" --version-string="lumo-cli $version" \
  --include="$tmp/commands.h2m" --output="$tmp/lumo-cli.1" "$cli"
gzip -9n <"$tmp/lumo-cli.1" >"$out.tmp"
mv "$out.tmp" "$out"

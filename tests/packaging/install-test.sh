#!/usr/bin/env bash
# Installs LUMO into a temporary DESTDIR and checks what a Linux desktop and a shell get: the
# programs run, the desktop entry and the file types are valid, a .lmo file is recognised as a
# LUMO model and opens with LUMO, the manual page has every command, the bash completion
# completes; then builds the Debian package and lists it.
# Usage: install-test.sh CMAKE CPACK BUILD-DIR VERSION
set -euo pipefail
cmake=$1
cpack=$2
build=$3
version=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Runs a command that must succeed and print nothing to standard error.
quiet() {
  "$@" 2>"$tmp/stderr" || fail "$* (exit $?): $(cat "$tmp/stderr")"
  [ ! -s "$tmp/stderr" ] || fail "$*: $(cat "$tmp/stderr")"
}

echo "== cmake --install into a temporary DESTDIR"
root=$tmp/root
prefix=/usr/local
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log"
usr=$root$prefix
share=$usr/share
for f in bin/lumo bin/lumo-cli \
  share/applications/lumo.desktop share/mime/packages/lumo.xml \
  share/icons/hicolor/scalable/apps/lumo.svg \
  share/man/man1/lumo-cli.1.gz share/bash-completion/completions/lumo-cli \
  share/doc/lumo/user-guide.html share/doc/lumo/examples/Avto.lmo; do
  [ -f "$usr/$f" ] || fail "not installed: $prefix/$f"
done
[ -x "$usr/bin/lumo" ] && [ -x "$usr/bin/lumo-cli" ] || fail "the programs are not executable"

echo "== the installed lumo-cli"
out=$("$usr/bin/lumo-cli" --version) || fail "lumo-cli --version failed"
[[ $out == *"$version"* ]] || fail "lumo-cli --version says '$out', not version $version"
out=$("$usr/bin/lumo-cli" info "$share/doc/lumo/examples/Avto.lmo") || fail "lumo-cli info failed"
[[ $out == *"Izbira avtomobila"* && $out == *AVTO* ]] || fail "lumo-cli info printed: $out"
# PDF output through the PDF module installed in LUMO's library folder.
[ -f "$usr/lib/lumo/liblumo-cli-pdf.so" ] || fail "not installed: $prefix/lib/lumo/liblumo-cli-pdf.so"
quiet "$usr/bin/lumo-cli" report "$share/doc/lumo/examples/Avto.lmo" --parts 1 --format pdf \
  -o "$tmp/report.pdf"
[ "$(head -c 5 "$tmp/report.pdf")" = "%PDF-" ] || fail "the installed lumo-cli wrote no PDF"

echo "== desktop entry, file types and icon"
quiet desktop-file-validate "$share/applications/lumo.desktop"
quiet xmllint --noout "$share/mime/packages/lumo.xml" "$share/icons/hicolor/scalable/apps/lumo.svg"
XDG_DATA_DIRS=$share quiet update-mime-database "$share/mime"
XDG_DATA_DIRS=$share quiet update-desktop-database "$share/applications"
cp "$share/doc/lumo/examples/Avto.lmo" "$tmp/model.lmo"
cp "$share/doc/lumo/examples/Avto.lmo" "$tmp/model-without-extension"
printf ' MODEL\n' >"$tmp/old.lif"
# A desktop without a session: xdg-mime reads the shared MIME database of XDG_DATA_DIRS.
xdg() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
    -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID HOME="$tmp/home" XDG_DATA_HOME="$tmp/home" \
    XDG_CONFIG_HOME="$tmp/home" XDG_DATA_DIRS="$share" xdg-mime "$@"
}
mkdir -p "$tmp/home"
for f in model.lmo:application/x-lumo-model model-without-extension:application/x-lumo-model \
  old.lif:application/x-lumo-interchange; do
  type=$(xdg query filetype "$tmp/${f%%:*}")
  [ "$type" = "${f#*:}" ] || fail "xdg-mime gives '$type' for ${f%%:*}, not ${f#*:}"
done
app=$(xdg query default application/x-lumo-model)
[ "$app" = lumo.desktop ] || fail "a .lmo file opens with '$app', not lumo.desktop"

echo "== manual page and bash completion of lumo-cli"
commands=$("$usr/bin/lumo-cli" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p')
[ -n "$commands" ] || fail "lumo-cli --help lists no commands"
zcat "$share/man/man1/lumo-cli.1.gz" >"$tmp/lumo-cli.1"
grep -q '^\.TH LUMO-CLI "1"' "$tmp/lumo-cli.1" || fail "the manual page has no title line"
for c in $commands; do
  grep -qx "\.SS $c" "$tmp/lumo-cli.1" || fail "the manual page lacks the command $c"
done
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _lumo_cli
           echo "${COMPREPLY[*]}"' _ "$share/bash-completion/completions/lumo-cli" "$@"
}
out=$(complete_words "$usr/bin/lumo-cli" repo)
[ "$out" = report ] || fail "completing 'repo' gives '$out'"
out=$(complete_words "$usr/bin/lumo-cli" report model.lmo --for)
[ "$out" = --format ] || fail "completing 'report model.lmo --for' gives '$out'"
out=$(complete_words "$usr/bin/lumo-cli" report model.lmo --format h)
[ "$out" = html ] || fail "completing 'report model.lmo --format h' gives '$out'"

echo "== Debian package"
"$cpack" -G DEB -B "$tmp/package" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" ||
  fail "cpack failed: $(cat "$tmp/cpack.log")"
debs=("$tmp"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | tee "$tmp/contents"
for f in usr/bin/lumo usr/bin/lumo-cli usr/lib/lumo/liblumo-cli-pdf.so \
  usr/share/applications/lumo.desktop \
  usr/share/mime/packages/lumo.xml usr/share/icons/hicolor/scalable/apps/lumo.svg \
  usr/share/man/man1/lumo-cli.1.gz usr/share/bash-completion/completions/lumo-cli \
  usr/share/doc/lumo/user-guide.html usr/share/doc/lumo/examples/Avto.lmo; do
  grep -q " \./$f\$" "$tmp/contents" || fail "the package lacks /$f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libgif7; do
  [[ $depends =~ (^|, )$lib( |,|$) ]] || fail "the package does not depend on $lib: $depends"
done
echo "packaging: all checks passed"

#!/usr/bin/env bash
# Installs a configured and built tree into a temporary prefix and checks what
# a user gets: both programs answer --version, the desktop entry validates,
# the icon exists in every size, the manual pages render and list every
# settings key, the README is there.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$prefix" "$home"' EXIT
fail() {
  echo "check-install: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in daveriv-cli daveriv; do
  [ -x "$prefix/bin/$program" ] || fail "$program was not installed"
  version=$("$prefix/bin/$program" --version) || fail "$program --version failed"
  [[ $version =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version printed: $version"
done

desktop="$prefix/share/applications/daveriv.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=daveriv %U' "$desktop" || fail "the desktop entry does not hand URLs over"
for key in 'Name\[ja\]' 'Comment\[ja\]' 'Comment' 'Icon'; do
  grep -q "^$key=" "$desktop" || fail "the desktop entry lacks $key"
done

icons="$prefix/share/icons/hicolor"
[ -f "$icons/scalable/apps/daveriv.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png="$icons/${size}x${size}/apps/daveriv.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a ${size}x${size} PNG"
done

for page in daveriv-cli daveriv; do
  man1="$prefix/share/man/man1/$page.1.gz"
  [ -f "$man1" ] || fail "no manual page for $page"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man1" 2>"$home/man-warnings.txt") ||
    fail "man cannot render $page.1"
  [ ! -s "$home/man-warnings.txt" ] || fail "$page.1 renders with warnings: $(cat "$home/man-warnings.txt")"
  [[ $rendered == *"SYNOPSIS"* ]] || fail "$page.1 has no synopsis"
done

# The manual lists every key the program itself knows.
cli_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/daveriv-cli.1.gz" 2>/dev/null)
for section in OPTIONS TOOLS "EXIT STATUS" ENVIRONMENT FILES "SETTINGS KEYS"; do
  [[ $cli_page == *"$section"* ]] || fail "daveriv-cli.1 lacks the section $section"
done
keys=$(LC_ALL=C "$prefix/bin/daveriv-cli" --home "$home" settings | grep -oE '^[A-Za-z_]+(=|\{$)' |
  tr -d '={')
[ -n "$keys" ] || fail "daveriv-cli settings listed no keys"
for key in $keys; do
  grep -qE "^ +$key( |$)" <<<"$cli_page" || fail "daveriv-cli.1 does not describe the key $key"
done

[ -f "$prefix/share/doc/daveriv/README.md" ] || fail "no README"
echo "installed tree ok"

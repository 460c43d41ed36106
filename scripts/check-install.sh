#!/usr/bin/env bash
# Installs a configured and built tree into a temporary prefix and checks what
# a user gets: both programs answer --version, the desktop entry and the
# AppStream metainfo validate, the copyright file is there, the icon exists in
# every size, the manual pages render and list every settings key, the README
# is there.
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

# The window program answers --help without a display, in the locale's
# language (LANG only: it is the variable a desktop session sets).
help=$(env -u LC_ALL -u LC_MESSAGES LANG=C "$prefix/bin/daveriv" --help) || fail "daveriv --help failed"
[[ $help == "Usage: daveriv "* ]] || fail "daveriv --help printed: $help"
help=$(env -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8 "$prefix/bin/daveriv" --help) ||
  fail "daveriv --help failed under a Japanese locale"
[[ $help == "使い方: daveriv "* ]] || fail "daveriv --help under ja_JP.UTF-8 printed: $help"

desktop="$prefix/share/applications/daveriv.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=daveriv %U' "$desktop" || fail "the desktop entry does not hand URLs over"
for key in 'Name\[ja\]' 'Comment\[ja\]' 'Comment' 'Icon'; do
  grep -q "^$key=" "$desktop" || fail "the desktop entry lacks $key"
done

# The software-centre description: it names the desktop entry and both
# programs, and AppStream's own validator accepts the installed tree (the
# id is not reverse-DNS on purpose: see the metainfo file).
metainfo="$prefix/share/metainfo/daveriv.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo file"
grep -q '<launchable type="desktop-id">daveriv.desktop</launchable>' "$metainfo" ||
  fail "the metainfo file does not launch daveriv.desktop"
for program in daveriv daveriv-cli; do
  grep -q "<binary>$program</binary>" "$metainfo" || fail "the metainfo file does not provide $program"
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net --override=cid-desktopapp-is-not-rdns=info "$prefix" ||
    fail "the metainfo file does not validate"
else
  echo "check-install: appstreamcli not found (Debian package appstream): metainfo not validated" >&2
fi

copyright="$prefix/share/doc/daveriv/copyright"
[ -f "$copyright" ] || fail "no copyright file"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"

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

#!/usr/bin/env bash
# Builds the Debian package from an optimised build of the programs and checks
# it: the package's control data, daveriv-cli and daveriv answering --version
# from the package's unpacked tree, the copyright, changelog and metainfo
# files, and lintian.
#   scripts/check-package.sh            (from anywhere in the repository)
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset package -DDAVERIV_WERROR=ON >/dev/null
cmake --build --preset package -j "$(nproc)"
(cd build/package && cpack -G DEB >/dev/null)

shopt -s nullglob
debs=(build/package/daveriv_*.deb)
[ ${#debs[@]} -eq 1 ] || {
  echo "check-package: expected one daveriv_*.deb, found ${#debs[@]}" >&2
  exit 1
}
deb=${debs[0]}
info=$(dpkg-deb --info "$deb")
echo "$info"
for field in "Package: daveriv" "Depends:" "Version:"; do
  grep -q "^ $field" <<<"$info" || {
    echo "check-package: $deb lacks \"$field\"" >&2
    exit 1
  }
done

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
"$unpacked/usr/bin/daveriv-cli" --version
"$unpacked/usr/bin/daveriv" --version
for file in usr/share/doc/daveriv/copyright usr/share/doc/daveriv/changelog.gz \
  usr/share/metainfo/daveriv.metainfo.xml; do
  [ -f "$unpacked/$file" ] || {
    echo "check-package: $deb lacks /$file" >&2
    exit 1
  }
done

# Debian's own package checker: an error fails the check, warnings are shown
# for a person to weigh.
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || {
    echo "check-package: lintian found errors in $deb" >&2
    exit 1
  }
else
  echo "check-package: lintian not found (Debian package lintian): the package was not linted" >&2
fi
echo "package ok: $deb"

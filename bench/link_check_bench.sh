#!/usr/bin/env bash
# How well a mirrored copy works offline: mirrors a site with daveriv-cli (all
# waits 0) and with `wget --mirror --convert-links --page-requisites
# --no-parent`, then checks both copies with bench/check_links.py, which
# prints for each the share of links in saved pages and style sheets that
# resolve to a saved file, and the share of links to targets the copy does
# not hold that still point at their original URL.
#
# Usage: bench/link_check_bench.sh [BUILD_DIR] [FILES | URL]
#   BUILD_DIR  default build/release
#   FILES      size of the generated site (bench/gen_site.py), default 2000
#   URL        instead, a site already served (for example by nginx on
#              loopback); nothing else is started
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
target=${2:-2000}

command -v wget >/dev/null || { echo "wget is needed: apt-get install wget" >&2; exit 1; }
cmake --build "$build" --target daveriv-cli bench_static_server >/dev/null
cli="$build/src/app/daveriv-cli"

work=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

if [[ "$target" == http* ]]; then
  url=$target
else
  python3 bench/gen_site.py "$work/site" "$target"
  "$build/bench/bench_static_server" "$work/site" 127.0.0.1 "$work/port" &
  server=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
  url="http://127.0.0.1:$(cat "$work/port")/index.html"
fi

home="$work/home"
mkdir -p "$home"
printf 'l_ini_list{\r\ndefault.ini/default\r\n}\r\nn_select_ini=0\r\n' > "$home/vodaduz.eza"
printf 's_Directory=%s\r\nb_MakeTitleDir=0\r\nn_WaitTime=0\r\nn_Wait_HTML=0\r\nn_Wait_CGI=0\r\nb_errorlog=0\r\nb_htmllog=0\r\n' \
  "$work/daveriv/" > "$home/default.ini"

"$cli" --home "$home" "$url" >/dev/null 2>"$work/daveriv.log" || true
wget --mirror --convert-links --page-requisites --no-parent -q -P "$work/wget" "$url" || true

for name in daveriv wget; do
  printf '%-8s ' "$name"
  python3 bench/check_links.py "$work/$name"
done

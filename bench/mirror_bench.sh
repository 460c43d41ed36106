#!/usr/bin/env bash
# Whole-crawl benchmark: generates a site of about 2,000 files, serves it on
# loopback and mirrors it with daveriv-cli (all waits 0) and with
# `wget --mirror --convert-links --page-requisites --no-parent`, printing the
# wall time, CPU time and peak memory of each, and the ratios.
#
# Usage: bench/mirror_bench.sh [BUILD_DIR] [FILES] [RUNS]
#        (default build/release, 2000 files, 5 runs; the medians are printed)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
files=${2:-2000}
runs=${3:-5}

command -v wget >/dev/null || { echo "wget is needed: apt-get install wget" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is needed: apt-get install time" >&2; exit 1; }
cmake --build "$build" --target daveriv-cli bench_static_server >/dev/null

work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
python3 bench/gen_site.py "$work/site" "$files"
"$build/bench/bench_static_server" "$work/site" 127.0.0.1 "$work/port" &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port=$(cat "$work/port")
url="http://127.0.0.1:$port/index.html"

# A profile with every wait at 0, saving into $work/daveriv.
home="$work/home"
mkdir -p "$home"
printf 'l_ini_list{\r\ndefault.ini/default\r\n}\r\nn_select_ini=0\r\n' > "$home/vodaduz.eza"
printf 's_Directory=%s\r\nb_MakeTitleDir=0\r\nn_WaitTime=0\r\nn_Wait_HTML=0\r\nn_Wait_CGI=0\r\nb_errorlog=0\r\nb_htmllog=0\r\n' \
  "$work/daveriv/" > "$home/default.ini"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {  # name, command...: runs it $runs times into a fresh folder each time
  local name=$1; shift
  : > "$work/$name.runs"
  for _ in $(seq "$runs"); do
    rm -rf "${work:?}/$name"
    /usr/bin/time -f "%e %U %S %M" -o "$work/$name.time" "$@" >/dev/null 2>"$work/$name.log" || true
    read -r wall user sys rss < "$work/$name.time"
    echo "$wall $(awk "BEGIN { print $user + $sys }") $rss" >> "$work/$name.runs"
  done
  wall=$(cut -d' ' -f1 "$work/$name.runs" | median)
  cpu=$(cut -d' ' -f2 "$work/$name.runs" | median)
  rss=$(cut -d' ' -f3 "$work/$name.runs" | median)
  printf '%-8s wall %7.2f s   cpu %7.2f s   peak %8d KB   files %d   (medians of %d runs)\n' \
    "$name" "$wall" "$cpu" "$rss" "$(find "$work/$name" -type f | wc -l)" "$runs"
  eval "${name}_wall=$wall ${name}_cpu=$cpu ${name}_rss=$rss"
}

measure daveriv "$build/src/app/daveriv-cli" --home "$home" "$url"
measure wget wget --mirror --convert-links --page-requisites --no-parent -q -P "$work/wget" "$url"

ratio() { awk "BEGIN { printf \"%.2f\", $1 / ($2 > 0 ? $2 : 0.01) }"; }
echo "ratios daveriv/wget: wall $(ratio "$daveriv_wall" "$wget_wall")" \
     " cpu $(ratio "$daveriv_cpu" "$wget_cpu")  peak memory $(ratio "$daveriv_rss" "$wget_rss")"

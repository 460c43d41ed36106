#!/usr/bin/env bash
# Bounds against a hostile server on loopback: the peak memory and request
# count of daveriv-cli crawling a site without end for SECONDS (all waits 0),
# and the time from SIGINT to exit while a transfer is stalled (silent
# server, one byte then silence, one byte a second).
#
# Usage: bench/hostile_bench.sh [BUILD_DIR] [SECONDS]   (default build/dev, 60)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
seconds=${2:-60}
[ -x /usr/bin/time ] || { echo "GNU time is needed: apt-get install time" >&2; exit 1; }
cmake --build "$build" --target daveriv-cli bench_hostile_server >/dev/null

work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
"$build/bench/bench_hostile_server" 127.0.0.1 "$work/port" "$work/count" $((seconds + 60)) &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port=$(cat "$work/port")
base="http://127.0.0.1:$port"

home="$work/home"
mkdir -p "$home"
printf 'l_ini_list{\r\ndefault.ini/default\r\n}\r\nn_select_ini=0\r\n' > "$home/vodaduz.eza"
printf 's_Directory=%s\r\nb_MakeTitleDir=0\r\nn_WaitTime=0\r\nn_Wait_HTML=0\r\nn_Wait_CGI=0\r\n' \
  "$work/save/" > "$home/default.ini"

# The site without end, stopped by SIGINT after $seconds.
before=$(cat "$work/count")
/usr/bin/time -f "%M" -o "$work/explode.rss" "$build/src/app/daveriv-cli" --home "$home" \
  "$base/explode/p.html" 2>"$work/explode.log" &
crawler=$!
sleep "$seconds"
kill -INT "$(pgrep -P $crawler)" 2>/dev/null || true
wait $crawler || true
after=$(cat "$work/count")
logs=$(du -sk "$work/save" "$home" 2>/dev/null | awk '{ s += $1 } END { print s }')
printf 'explode  %d s: peak %d KB, %d requests, %d KB on disk (files and logs)\n' \
  "$seconds" "$(tail -1 "$work/explode.rss")" $((after - before)) "$logs"

# SIGINT while a transfer stalls.
for case in silent byte trickle; do
  "$build/src/app/daveriv-cli" --home "$home" "$base/stall/$case" 2>"$work/$case.log" &
  crawler=$!
  sleep 3
  start=$(date +%s.%N)
  kill -INT $crawler
  wait $crawler || true
  end=$(date +%s.%N)
  printf 'stall %-8s SIGINT to exit %.3f s\n' "$case" "$(echo "$end - $start" | bc)"
done

#!/usr/bin/env bash
# Whole-crawl benchmark: generates sites (bench/gen_site.py), serves each on
# loopback and mirrors it with daveriv-cli (all waits 0) and with
# `wget --mirror --convert-links --page-requisites --no-parent`, printing the
# wall time, CPU time and peak memory of each, and the ratios. On the first
# site it then runs daveriv-cli's update crawl over its unchanged mirror and
# prints what that cost (requests, bodies sent, 304 answers, wall time).
# Then the first site again over HTTPS (a certificate for 127.0.0.1 signed
# by a CA made for the run), with the TLS connections and full handshakes
# each crawler needed.
#
# Usage: bench/mirror_bench.sh [BUILD_DIR] [SITES] [RUNS]
#   BUILD_DIR  default build/release
#   SITES      comma-separated sizes, a number of files or of pages ("16000p");
#              default "2000,16000p"
#   RUNS       runs per measurement, the medians are printed; default 5
# With GROWTH=1 it also prints daveriv-cli's peak memory on sites of 1,600,
# 16,000 and 64,000 pages (one run each; the largest site takes about 1.4 GB
# of disk while it runs) and the growth per page.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
sites=${2:-2000,16000p}
runs=${3:-5}

command -v wget >/dev/null || { echo "wget is needed: apt-get install wget" >&2; exit 1; }
command -v openssl >/dev/null || { echo "openssl is needed: apt-get install openssl" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is needed: apt-get install time" >&2; exit 1; }
cmake --build "$build" --target daveriv-cli bench_static_server >/dev/null
cli="$build/src/app/daveriv-cli"

work=$(mktemp -d)
server=
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

# Profiles with every wait at 0 saving into $work/daveriv: one for a plain
# mirror, one with the update check on. Compressed transfers are off as
# wget asks for none: the test server compresses with brotli at its slowest
# setting, which would time the server, not the crawler.
make_home() {  # dir, extra settings line
  mkdir -p "$1"
  printf 'l_ini_list{\r\ndefault.ini/default\r\n}\r\nn_select_ini=0\r\n' > "$1/vodaduz.eza"
  printf 's_Directory=%s\r\nb_MakeTitleDir=0\r\nn_WaitTime=0\r\nn_Wait_HTML=0\r\nn_Wait_CGI=0\r\nb_errorlog=0\r\nb_htmllog=0\r\nb_Compress=0\r\n%s' \
    "$work/daveriv/" "$2" > "$1/default.ini"
}
home="$work/home"
make_home "$home" ""
update_home="$work/home-update"
make_home "$update_home" $'b_UpdateFile=1\r\n'

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

tls_args=()   # certificate and key for bench_static_server, when serving HTTPS
ca_args=()    # wget's option trusting the run's CA
serve() {  # site dir: starts the server, sets $url and $base
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -f "$work/port"
  "$build/bench/bench_static_server" "$1" 127.0.0.1 "$work/port" "${tls_args[@]}" &
  server=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
  local scheme=http
  [ ${#tls_args[@]} -gt 0 ] && scheme=https
  base="$scheme://127.0.0.1:$(cat "$work/port")"
  url="$base/index.html"
}

stats() { wget -qO- "${ca_args[@]}" "$base/__stats" | awk '{ printf "%s=%s ", $1, $2 }'; }
stat_of() { tr ' ' '\n' <<< "$1" | awk -F= -v k="$2" '$1 == k { print $2 }'; }
# The second stats request's own TLS connection is not the crawler's.
per_run() {  # name, stats before, stats after, runs
  printf '  %-8s per run: %d requests, %d TLS connections, %d full handshakes\n' "$1" \
    $(( ($(stat_of "$3" requests) - $(stat_of "$2" requests)) / $4 )) \
    $(( ($(stat_of "$3" tls_connections) - $(stat_of "$2" tls_connections) - 1) / $4 )) \
    $(( ($(stat_of "$3" full_handshakes) - $(stat_of "$2" full_handshakes) - 1) / $4 ))
}

measure() {  # name, runs, command...: runs it into a fresh folder each time
  local name=$1 count=$2; shift 2
  : > "$work/$name.runs"
  for _ in $(seq "$count"); do
    rm -rf "${work:?}/$name"
    /usr/bin/time -f "%e %U %S %M" -o "$work/$name.time" "$@" >/dev/null 2>"$work/$name.log" || true
    read -r wall user sys rss < "$work/$name.time"
    echo "$wall $(awk "BEGIN { print $user + $sys }") $rss" >> "$work/$name.runs"
  done
  wall=$(cut -d' ' -f1 "$work/$name.runs" | median)
  cpu=$(cut -d' ' -f2 "$work/$name.runs" | median)
  rss=$(cut -d' ' -f3 "$work/$name.runs" | median)
  printf '  %-8s wall %7.2f s   cpu %7.2f s   peak %8d KB   files %d   (medians of %d runs)\n' \
    "$name" "$wall" "$cpu" "$rss" "$(find "$work/$name" -type f | wc -l)" "$count"
  eval "${name}_wall=$wall ${name}_cpu=$cpu ${name}_rss=$rss"
}

ratio() { awk "BEGIN { printf \"%.2f\", $1 / ($2 > 0 ? $2 : 0.01) }"; }

first=1
for size in ${sites//,/ }; do
  rm -rf "$work/site"
  python3 bench/gen_site.py "$work/site" "$size"
  serve "$work/site"
  echo "site $size: $(find "$work/site" -type f | wc -l) files"
  measure daveriv "$runs" "$cli" --home "$home" "$url"
  if [ "$first" = 1 ]; then
    # The mirror of the last run is still there and the site has not changed.
    before=$(stats)
    /usr/bin/time -f "%e %U %S %M" -o "$work/update.time" \
      "$cli" --home "$update_home" "$url" >/dev/null 2>"$work/update.log" || true
    read -r wall user sys rss < "$work/update.time"
    echo "  update   wall $wall s, peak $rss KB; server before: $before; after: $(stats)"
    first=0
  fi
  measure wget "$runs" wget --mirror --convert-links --page-requisites --no-parent -q -P "$work/wget" "$url"
  echo "  ratios daveriv/wget: wall $(ratio "$daveriv_wall" "$wget_wall")" \
       " cpu $(ratio "$daveriv_cpu" "$wget_cpu")  peak memory $(ratio "$daveriv_rss" "$wget_rss")"
done

# HTTPS: the first site again, with a CA and a certificate for 127.0.0.1 made
# for this run only.
tls="$work/tls"
mkdir -p "$tls"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 \
  -subj "/CN=Bench CA" -keyout "$tls/ca.key" -out "$tls/ca.pem" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "/CN=127.0.0.1" \
  -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' > "$tls/ext.cnf"
openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" \
  -CAcreateserial -days 2 -extfile "$tls/ext.cnf" -out "$tls/server.pem" 2>/dev/null
tls_args=("$tls/server.pem" "$tls/server.key")
ca_args=(--ca-certificate="$tls/ca.pem")
first_size=${sites%%,*}
rm -rf "$work/site"
python3 bench/gen_site.py "$work/site" "$first_size"
serve "$work/site"
echo "site $first_size over HTTPS: $(find "$work/site" -type f | wc -l) files"
before=$(stats)
CURL_CA_BUNDLE="$tls/ca.pem" measure daveriv "$runs" "$cli" --home "$home" "$url"
per_run daveriv "$before" "$(stats)" "$runs"
before=$(stats)
measure wget "$runs" wget --mirror --convert-links --page-requisites --no-parent -q \
  "${ca_args[@]}" -P "$work/wget" "$url"
per_run wget "$before" "$(stats)" "$runs"
echo "  ratios daveriv/wget: wall $(ratio "$daveriv_wall" "$wget_wall")" \
     " cpu $(ratio "$daveriv_cpu" "$wget_cpu")  peak memory $(ratio "$daveriv_rss" "$wget_rss")"
tls_args=()
ca_args=()

if [ "${GROWTH:-0}" = 1 ]; then
  echo "peak memory of daveriv-cli by site size (one run each):"
  prev_pages=0 prev_rss=0
  for pages in 1600 16000 64000; do
    rm -rf "$work/site" "$work/daveriv"
    python3 bench/gen_site.py "$work/site" "${pages}p"
    serve "$work/site"
    measure daveriv 1 "$cli" --home "$home" "$url"
    if [ "$prev_pages" -gt 0 ]; then
      echo "  growth $(awk "BEGIN { printf \"%.0f\", ($daveriv_rss - $prev_rss) * 1024 / ($pages - $prev_pages) }") bytes per page from $prev_pages to $pages pages"
    fi
    prev_pages=$pages prev_rss=$daveriv_rss
  done
  rm -rf "$work/site" "$work/daveriv"
fi

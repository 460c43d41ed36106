#!/usr/bin/env bash
# Takes the README's screenshots from the real desktop program under a virtual
# X server (Xvfb): the main window during a crawl (progress tab), the
# site-structure tab and the settings dialog. The crawl runs against a small
# generated site served on 127.0.0.1 with pauses between requests, so it is
# still running while the pictures are taken. Writes docs/screenshots/*.png.
#   scripts/screenshots.sh [BUILD_DIR]     (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="${1:-build/release}"
daveriv="$root/$build/src/app/daveriv"
[ -x "$daveriv" ] || {
  echo "screenshots: build the program first ($daveriv is missing)" >&2
  exit 1
}
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng python3; do
  command -v "$tool" >/dev/null || {
    echo "screenshots: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A small site: a start page linking twelve pages, each with a picture.
site="$work/site"
mkdir -p "$site/pages" "$site/images"
{
  echo '<html><head><title>サンプルサイト</title></head><body><h1>サンプル</h1><ul>'
  for i in $(seq 1 12); do echo "<li><a href=\"pages/p$i.html\">ページ $i</a></li>"; done
  echo '</ul></body></html>'
} >"$site/index.html"
for i in $(seq 1 12); do
  printf '<html><head><title>ページ %s</title></head><body><img src="../images/i%s.svg"><p>本文 %s</p></body></html>' \
    "$i" "$i" "$i" >"$site/pages/p$i.html"
  cp "$root/data/icons/daveriv.svg" "$site/images/i$i.svg"
done
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >/dev/null 2>&1 &
pids+=($!)
# The crawl must not start before the server listens (it would end at once).
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done

# The program directory: one profile that crawls the site slowly.
home="$work/home"
mkdir -p "$home"
printf 'l_ini_list{\r\ndefault.ini/default\r\n}\r\nn_select_ini=0\r\n' >"$home/vodaduz.eza"
printf 's_Directory=%s/save/\r\ns_Tab_URL{\r\nhttp://127.0.0.1:%s/index.html\r\n}\r\nn_WaitTime=1500\r\nn_Wait_HTML=1500\r\nn_Wait_CGI=1500\r\nn_x_pos=40\r\nn_y_pos=40\r\nn_x_size=760\r\nn_y_size=520\r\n' \
  "$work" "$port" >"$home/default.ini"

display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# "-start" starts the crawl at once on the progress tab.
LANG=ja_JP.UTF-8 "$daveriv" --home "$home" -start >"$work/daveriv.log" 2>&1 &
pids+=($!)
# The caption shows the progress during a crawl, so the window is found by
# its class.
window=$(xdotool search --sync --onlyvisible --class '^daveriv$' | head -1)
xdotool windowfocus --sync "$window"

out="$root/docs/screenshots"
mkdir -p "$out"
shoot() { # window-id file
  xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmtopng >"$out/$2"
  echo "wrote docs/screenshots/$2"
}

sleep 4 # a few files fetched, the crawl still going
shoot "$window" progress.png

# The tab bar has the keyboard focus: one step right is the site structure.
xdotool key --window "$window" Right
sleep 1
shoot "$window" site-tree.png

# 取得設定: the first toolbar button, clicked (there is no window manager to
# pass keyboard shortcuts on reliably).
xdotool mousemove --window "$window" 16 38 click 1
# Found by its exact title (xdotool's name pattern does not match Japanese
# text in every locale).
dialog=""
for _ in $(seq 50); do
  for w in $(xdotool search --onlyvisible --class '^daveriv$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w")" = "取得設定" ] && dialog=$w
  done
  [ -n "$dialog" ] && break
  sleep 0.2
done
if [ -z "$dialog" ]; then
  echo "screenshots: the settings dialog did not open; settings-dialog.png not refreshed" >&2
  exit 1
fi
sleep 1
shoot "$dialog" settings-dialog.png
xdotool key Escape

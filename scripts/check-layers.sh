#!/usr/bin/env bash
# Fails when a layer includes a header of a layer below it.
# Order, top to bottom: each layer may include itself and the layers before it.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
layers=(platform base settings web engine tools ui app)

status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  layer=${layers[$i]}
  [ -d "$src/$layer" ] || continue
  allowed=("${layers[@]:0:$((i + 1))}")
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(sed -E 's/.*#include[[:space:]]*"([^"/]+)\/.*/\1/' <<<"$line")
    ok=0
    for a in "${allowed[@]}"; do
      [ "$inc" = "$a" ] && ok=1
    done
    # Includes of other kinds (third-party paths) are not layers.
    known=0
    for l in "${layers[@]}"; do
      [ "$inc" = "$l" ] && known=1
    done
    if [ $known -eq 1 ] && [ $ok -eq 0 ]; then
      echo "upward include: $file includes $inc/ (layer $layer)" >&2
      status=1
    fi
  done < <(grep -rHE '#include[[:space:]]*"[^"/]+/' "$src/$layer" || true)
done
if [ $status -eq 0 ]; then
  echo "layer includes ok"
fi
exit $status

#!/usr/bin/env bash
# check_fontdata.sh FONTGEN: makes the fonts again into a temporary folder and compares them
# byte for byte with graphics/fontdata/; "skipped" (exit 77) when the faces, packages or
# FreeType differ from those named in the committed manifest.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
committed=$root/graphics/fontdata
here=$("$root/scripts/font-versions" 2>/dev/null || true)
if [ "$here" != "$(grep -E '^(face|package) ' "$committed/manifest.txt")" ]; then
  echo "skipped: the faces or versions differ from graphics/fontdata/manifest.txt"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
FONTGEN=$1 "$root/scripts/gen-fonts" "$tmp"
for file in "$committed"/*; do
  cmp "$file" "$tmp/$(basename "$file")"
done
[ "$(ls "$tmp" | wc -l)" = "$(ls "$committed" | wc -l)" ]
echo "graphics/fontdata/ made again byte for byte"

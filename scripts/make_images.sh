#!/usr/bin/env bash
# Draws the framework's pictures into resources/ui/ with ImageMagick.
# The PNGs are committed; run this again after changing a drawing.
set -euo pipefail

OUT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/resources/ui"
mkdir -p "$OUT"

# No time stamps or other metadata, so a rerun gives the same bytes.
png() {
    local name="$1"; shift
    convert "$@" -strip -define png:exclude-chunks=date,time "PNG32:$OUT/$name"
}

# Small light grey close cross, 13 x 14.
png icon_close_sm_3.png -size 13x14 xc:none \
    -stroke '#c9c4b8' -strokewidth 1.6 -draw 'line 2,2.5 10.5,11.5' -draw 'line 10.5,2.5 2,11.5'

# Progress track, empty: dark groove with a thin warm edge, 202 x 17.
png jdt_bg2.png -size 202x17 xc:none \
    -fill '#1d1b17' -stroke '#4a453b' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 201.5,16.5 8,8'

# Progress track, filled: gold gradient in the same rounded shape, 202 x 17.
convert -size 202x17 gradient:'#ffe07a-#d69e12' "$OUT/.fill.png"
convert -size 202x17 xc:none -fill white -draw 'roundrectangle 0,0 201,16 8,8' "$OUT/.mask.png"
png jdt_bg3.png "$OUT/.fill.png" "$OUT/.mask.png" -alpha off -compose CopyOpacity -composite
rm -f "$OUT/.fill.png" "$OUT/.mask.png"

# Toast banner, 330 x 100: a warm gold plate with a darker rim and a soft
# transparent edge, stretched behind the toast's text.
convert -size 330x100 gradient:'#fff2c4-#f3c53a' "$OUT/.fill.png"
convert -size 330x100 xc:none -fill white -draw 'roundrectangle 3,3 326,96 18,18' "$OUT/.mask.png"
convert "$OUT/.fill.png" "$OUT/.mask.png" -alpha off -compose CopyOpacity -composite "$OUT/.plate.png"
png floating.png -size 330x100 xc:none \
    \( -size 330x100 xc:none -fill '#00000060' -draw 'roundrectangle 2,4 327,98 19,19' -blur 0x2 \) -composite \
    "$OUT/.plate.png" -composite \
    -fill none -stroke '#a87a0c' -strokewidth 2 -draw 'roundrectangle 4,4 325,95 17,17'
rm -f "$OUT/.fill.png" "$OUT/.mask.png" "$OUT/.plate.png"

# Note panel, 267 x 163: dark card with a gold hairline and a gold corner mark.
png RW-shuoming.png -size 267x163 xc:none \
    -fill '#232018' -stroke '#6b5a2a' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 266.5,162.5 8,8' \
    -stroke none -fill '#ffcf2d' -draw 'roundrectangle 10,22 13,38 1,1'

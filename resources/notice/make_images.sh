#!/usr/bin/env bash
# Draws the notice dialog's own pictures into resources/notice/ui/ with
# ImageMagick. The PNGs are committed; run this again after changing a drawing.
set -euo pipefail

OUT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/ui"
mkdir -p "$OUT"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# No time stamps or other metadata, so a rerun gives the same bytes.
png() {
    local name="$1"; shift
    convert "$@" -strip -define png:exclude-chunks=date,time "PNG32:$OUT/$name"
}

# Restart progress frame, 318 x 32: a dark groove with a warm hairline that
# holds the progress bar and its percentage.
png jdt_bg1.png -size 318x32 xc:none \
    -fill '#17150f' -stroke '#5a4f36' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 317.5,31.5 15,15' \
    -fill none -stroke '#2c281e' -draw 'roundrectangle 2.5,2.5 315.5,29.5 13,13'

# Countdown and queue-place circle, 72 x 72: a gold ring with a soft inner
# glow around a dark disc; the number sits on top.
convert -size 72x72 radial-gradient:'#3a301a-#15130e' "$TMP/disc.png"
convert -size 72x72 xc:none -fill white -draw 'circle 36,36 36,4' "$TMP/mask.png"
convert "$TMP/disc.png" "$TMP/mask.png" -alpha off -compose CopyOpacity -composite "$TMP/inner.png"
png circle70.png -size 72x72 xc:none "$TMP/inner.png" -composite \
    -fill none -stroke '#ffcf2d' -strokewidth 3 -draw 'circle 36,36 36,3.5' \
    -stroke '#8a6d1c' -strokewidth 1 -draw 'circle 36,36 36,8'

# Festival card background, 332 x 160: deep red with a full moon, a gold
# frame and two lanterns, leaving the middle free for the two text lines.
convert -size 332x160 gradient:'#9c1b14-#55100c' "$TMP/card.png"
convert -size 332x160 xc:none -fill white -draw 'roundrectangle 0,0 331,159 10,10' "$TMP/cardmask.png"
convert "$TMP/card.png" "$TMP/cardmask.png" -alpha off -compose CopyOpacity -composite "$TMP/cardr.png"
png 10.1Beijin.png "$TMP/cardr.png" \
    -fill '#ffe9a8' -stroke none -draw 'circle 286,34 286,14' \
    -fill '#f6d27a' -draw 'circle 292,30 292,22' \
    -fill none -stroke '#e0b040' -strokewidth 2 -draw 'roundrectangle 5,5 326,154 8,8' \
    -stroke '#e0b040' -strokewidth 1 -draw 'line 34,0 34,18' -draw 'line 60,0 60,30' \
    -stroke none -fill '#f2a21b' -draw 'ellipse 34,28 10,12 0,360' -draw 'ellipse 60,42 10,12 0,360' \
    -fill '#ffcf2d' -draw 'rectangle 30,39 38,42' -draw 'rectangle 56,53 64,56' \
    -fill '#ffcf2d40' -draw 'rectangle 50,108 282,110'

# "查看活动" button face, 150 x 50: a gold pill with a lighter top edge.
convert -size 150x50 gradient:'#ffe28a-#f0b21c' "$TMP/btn.png"
convert -size 150x50 xc:none -fill white -draw 'roundrectangle 1,1 148,48 24,24' "$TMP/btnmask.png"
convert "$TMP/btn.png" "$TMP/btnmask.png" -alpha off -compose CopyOpacity -composite "$TMP/btnr.png"
png 10.1btn.png "$TMP/btnr.png" \
    -fill none -stroke '#a87a0c' -strokewidth 1 -draw 'roundrectangle 1.5,1.5 148.5,48.5 23,23'

# Gold button face, 168 x 52 (drawn behind gold text): a dark plate with a
# gold rim and a faint warm sheen at the top.
convert -size 168x52 gradient:'#4a3c17-#1d1708' "$TMP/gold.png"
convert -size 168x52 xc:none -fill white -draw 'roundrectangle 0,0 167,51 4,4' "$TMP/goldmask.png"
convert "$TMP/gold.png" "$TMP/goldmask.png" -alpha off -compose CopyOpacity -composite "$TMP/goldr.png"
png bk168-52.png "$TMP/goldr.png" \
    -fill none -stroke '#ffcf2d' -strokewidth 1.5 -draw 'roundrectangle 1,1 166,50 3,3' \
    -stroke '#ffcf2d55' -strokewidth 1 -draw 'line 6,4 161,4'

# Close cross, 20 x 15: light grey, centred.
png icon_home_close.png -size 20x15 xc:none \
    -stroke '#c9c4b8' -strokewidth 1.6 -draw 'line 5,2 15,12.5' -draw 'line 15,2 5,12.5'

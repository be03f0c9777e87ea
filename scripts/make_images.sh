#!/usr/bin/env bash
# Draws the client's pictures with ImageMagick: the framework's into
# resources/ui/, the notice dialog's into resources/notice/ui/. The PNGs are
# committed; run this again after changing a drawing.
set -euo pipefail

RES="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/resources"
UI="$RES/ui"
NOTICE="$RES/notice/ui"
mkdir -p "$UI" "$NOTICE"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT

# png FILE ARGS...: no time stamps or other metadata, so a rerun gives the same bytes.
png() {
    local file="$1"; shift
    convert "$@" -strip -define png:exclude-chunks=date,time "PNG32:$file"
}

# rounded SIZE FILL MASK_DRAW OUT: a fill (gradient etc.) cut to a drawn shape.
rounded() {
    convert -size "$1" "$2" "$TMP/fill.png"
    convert -size "$1" xc:none -fill white -draw "$3" "$TMP/mask.png"
    convert "$TMP/fill.png" "$TMP/mask.png" -alpha off -compose CopyOpacity -composite "$4"
}

# ---- framework ----

# Small light grey close cross, 13 x 14.
png "$UI/icon_close_sm_3.png" -size 13x14 xc:none \
    -stroke '#c9c4b8' -strokewidth 1.6 -draw 'line 2,2.5 10.5,11.5' -draw 'line 10.5,2.5 2,11.5'

# Progress track, empty: dark groove with a thin warm edge, 202 x 17.
png "$UI/jdt_bg2.png" -size 202x17 xc:none \
    -fill '#1d1b17' -stroke '#4a453b' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 201.5,16.5 8,8'

# Progress track, filled: gold gradient in the same rounded shape, 202 x 17.
rounded 202x17 gradient:'#ffe07a-#d69e12' 'roundrectangle 0,0 201,16 8,8' "$TMP/track.png"
png "$UI/jdt_bg3.png" "$TMP/track.png"

# Toast banner, 330 x 100: a warm gold plate with a darker rim and a soft
# transparent edge, stretched behind the toast's text.
rounded 330x100 gradient:'#fff2c4-#f3c53a' 'roundrectangle 3,3 326,96 18,18' "$TMP/plate.png"
png "$UI/floating.png" -size 330x100 xc:none \
    \( -size 330x100 xc:none -fill '#00000060' -draw 'roundrectangle 2,4 327,98 19,19' -blur 0x2 \) -composite \
    "$TMP/plate.png" -composite \
    -fill none -stroke '#a87a0c' -strokewidth 2 -draw 'roundrectangle 4,4 325,95 17,17'

# Note panel, 267 x 163: dark card with a gold hairline and a gold corner mark.
png "$UI/RW-shuoming.png" -size 267x163 xc:none \
    -fill '#232018' -stroke '#6b5a2a' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 266.5,162.5 8,8' \
    -stroke none -fill '#ffcf2d' -draw 'roundrectangle 10,22 13,38 1,1'

# ---- notice dialog ----

# Restart progress frame, 318 x 32: a dark groove with a warm hairline that
# holds the progress bar and its percentage.
png "$NOTICE/jdt_bg1.png" -size 318x32 xc:none \
    -fill '#17150f' -stroke '#5a4f36' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 317.5,31.5 15,15' \
    -fill none -stroke '#2c281e' -draw 'roundrectangle 2.5,2.5 315.5,29.5 13,13'

# Countdown and queue-place circle, 72 x 72: a gold ring with a soft inner
# glow around a dark disc; the number sits on top.
rounded 72x72 radial-gradient:'#3a301a-#15130e' 'circle 36,36 36,4' "$TMP/inner.png"
png "$NOTICE/circle70.png" -size 72x72 xc:none "$TMP/inner.png" -composite \
    -fill none -stroke '#ffcf2d' -strokewidth 3 -draw 'circle 36,36 36,3.5' \
    -stroke '#8a6d1c' -strokewidth 1 -draw 'circle 36,36 36,8'

# Festival card background, 332 x 160: deep red with a full moon, a gold
# frame and two lanterns, leaving the middle free for the two text lines.
rounded 332x160 gradient:'#9c1b14-#55100c' 'roundrectangle 0,0 331,159 10,10' "$TMP/card.png"
png "$NOTICE/10.1Beijin.png" "$TMP/card.png" \
    -fill '#ffe9a8' -stroke none -draw 'circle 286,34 286,14' \
    -fill '#f6d27a' -draw 'circle 292,30 292,22' \
    -fill none -stroke '#e0b040' -strokewidth 2 -draw 'roundrectangle 5,5 326,154 8,8' \
    -stroke '#e0b040' -strokewidth 1 -draw 'line 34,0 34,18' -draw 'line 60,0 60,30' \
    -stroke none -fill '#f2a21b' -draw 'ellipse 34,28 10,12 0,360' -draw 'ellipse 60,42 10,12 0,360' \
    -fill '#ffcf2d' -draw 'rectangle 30,39 38,42' -draw 'rectangle 56,53 64,56' \
    -fill '#ffcf2d40' -draw 'rectangle 50,108 282,110'

# "查看活动" button face, 150 x 50: a gold pill with a lighter top edge.
rounded 150x50 gradient:'#ffe28a-#f0b21c' 'roundrectangle 1,1 148,48 24,24' "$TMP/btn.png"
png "$NOTICE/10.1btn.png" "$TMP/btn.png" \
    -fill none -stroke '#a87a0c' -strokewidth 1 -draw 'roundrectangle 1.5,1.5 148.5,48.5 23,23'

# Gold button face, 168 x 52 (drawn behind gold text): a dark plate with a
# gold rim and a faint warm sheen at the top.
rounded 168x52 gradient:'#4a3c17-#1d1708' 'roundrectangle 0,0 167,51 4,4' "$TMP/gold.png"
png "$NOTICE/bk168-52.png" "$TMP/gold.png" \
    -fill none -stroke '#ffcf2d' -strokewidth 1.5 -draw 'roundrectangle 1,1 166,50 3,3' \
    -stroke '#ffcf2d55' -strokewidth 1 -draw 'line 6,4 161,4'

# Close cross, 20 x 15: light grey, centred.
png "$NOTICE/icon_home_close.png" -size 20x15 xc:none \
    -stroke '#c9c4b8' -strokewidth 1.6 -draw 'line 5,2 15,12.5' -draw 'line 15,2 5,12.5'

# ---- picture widgets and carousel ----

CJK_FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

# Game tile highlight, 150 x 150: a warm translucent plate with a gold rim,
# drawn over the whole tile while the mouse is on it; cover and name stay
# readable through it.
convert -size 150x150 gradient:'#ffcf2d40-#ffcf2d0a' \
    \( -size 150x150 xc:none -fill white -draw 'roundrectangle 1,1 148,148 12,12' \) \
    -compose DstIn -composite "$TMP/glow.png"
png "$UI/2654.png" "$TMP/glow.png" \
    -fill none -stroke '#ffcf2d' -strokewidth 1.5 -draw 'roundrectangle 1.5,1.5 148.5,148.5 11,11' \
    -stroke '#ffe89a60' -strokewidth 1 -draw 'line 14,4 136,4'

# Remove-from-favourites cross, 17 x 17: a red disc with a light cross.
png "$UI/xxx.png" -size 17x17 xc:none \
    -fill '#d9483b' -stroke '#8f2a21' -strokewidth 1 -draw 'circle 8.5,8.5 8.5,1' \
    -stroke '#fff6ea' -strokewidth 1.6 -draw 'line 5.5,5.5 11.5,11.5' -draw 'line 11.5,5.5 5.5,11.5'

# placeholder W H OUT TITLE: a banner slide shown until the service's
# banners are in: dark warm panel, gold diagonal bands, the brand and a line.
placeholder() {
    local w="$1" h="$2" out="$3" title="$4"
    rounded "${w}x${h}" gradient:'#2b261b-#15130e' "roundrectangle 0,0 $((w - 1)),$((h - 1)) 10,10" "$TMP/ph.png"
    png "$out" "$TMP/ph.png" \
        -fill '#ffcf2d14' -stroke none \
        -draw "polygon $((w * 55 / 100)),0 $((w * 70 / 100)),0 $((w * 45 / 100)),$h $((w * 30 / 100)),$h" \
        -draw "polygon $((w * 75 / 100)),0 $((w * 82 / 100)),0 $((w * 57 / 100)),$h $((w * 50 / 100)),$h" \
        -fill none -stroke '#6b5a2a' -strokewidth 2 -draw "roundrectangle 1,1 $((w - 2)),$((h - 2)) 9,9" \
        -stroke none -fill '#ffcf2d' -font DejaVu-Sans-Bold -pointsize 64 \
        -gravity west -annotate +70-30 'LUMORA' \
        -fill '#f7f3ea' -font "$CJK_FONT" -pointsize 30 -annotate +72+40 "$title" \
        -fill '#ffcf2d' -draw "rectangle 72,$((h / 2 + 80)) 152,$((h / 2 + 83))"
}
placeholder 960 320 "$UI/banner.png" '云端畅玩 即开即玩'
placeholder 960 320 "$UI/banner_left.png" '海量游戏 一键启动'
placeholder 960 360 "$UI/banner_right.png" '精彩活动 敬请期待'

# Carousel dots, 11 x 11: gold for the slide in the centre, grey for the rest.
png "$UI/point1.png" -size 11x11 xc:none -fill '#ffcf2d' -stroke '#a87a0c' -strokewidth 1 -draw 'circle 5.5,5.5 5.5,1'
png "$UI/point2.png" -size 11x11 xc:none -fill '#5c574c' -stroke '#3a362b' -strokewidth 1 -draw 'circle 5.5,5.5 5.5,1'

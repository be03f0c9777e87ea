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

# png FILE ARGS...: no time stamps or other metadata, so a rerun gives the same
# bytes. The rows are stored unfiltered (this ImageMagick writes filter type 0
# for any fixed filter it is given): such pictures decode in less than half the
# time of adaptively filtered ones, and the first frame waits for its pictures.
png() {
    local file="$1"; shift
    convert "$@" -strip -define png:exclude-chunks=date,time -define png:compression-filter=1 "PNG32:$file"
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

# Radio indicators, 26 x 26, shared by every radio choice: a yellow ring, and
# the same ring with a filled centre.
png "$UI/icon_n.png" -size 26x26 xc:none \
    -fill none -stroke '#ffcf2d' -strokewidth 2 -draw 'circle 13,13 13,3'
png "$UI/icon_p.png" -size 26x26 xc:none \
    -fill none -stroke '#ffcf2d' -strokewidth 2 -draw 'circle 13,13 13,3' \
    -stroke none -fill '#ffcf2d' -draw 'circle 13,13 13,7.5'

# Pager arrows, 5 x 10, shared by every list pager: a soft light triangle on
# transparent; arrow_r points left (previous page), arrow_l points right.
png "$UI/arrow_r.png" -size 20x40 xc:none -fill '#e6dcc9' -stroke none \
    -draw 'polygon 18,2 2,20 18,38' -resize 5x10
png "$UI/arrow_l.png" -size 20x40 xc:none -fill '#e6dcc9' -stroke none \
    -draw 'polygon 2,2 18,20 2,38' -resize 5x10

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

# Wide gold button face, 205 x 67 (stretched behind gold text on the OK
# buttons): the gold button's dark plate and gold rim, a little rounder.
rounded 205x67 gradient:'#4a3c17-#1d1708' 'roundrectangle 0,0 204,66 5,5' "$TMP/gold_wide.png"
png "$NOTICE/bk205-67.png" "$TMP/gold_wide.png" \
    -fill none -stroke '#ffcf2d' -strokewidth 1.5 -draw 'roundrectangle 1,1 203,65 4,4' \
    -stroke '#ffcf2d55' -strokewidth 1 -draw 'line 7,5 197,5'

# Exchange button background, 350 x 50 (gold text on it): a warm dark plate
# with a gold rim and a faint sheen along the top.
rounded 350x50 gradient:'#544319-#221a09' 'roundrectangle 0,0 349,49 3,3' "$TMP/exchange_btn.png"
png "$NOTICE/btn_bg_login.png" "$TMP/exchange_btn.png" \
    -fill none -stroke '#ffcf2d' -strokewidth 1.5 -draw 'roundrectangle 1,1 348,48 3,3' \
    -stroke '#ffcf2d44' -strokewidth 1 -draw 'line 6,4 343,4'

# Profile icons in gold: nickname (a person, 21 x 22), ID card (23 x 19),
# name (a name tag, 20 x 22) and region (a map pin, 18 x 24).
png "$NOTICE/icon_nickname.png" -size 21x22 xc:none -fill '#ffcf2d' -stroke none \
    -draw 'circle 10.5,6 10.5,1' -draw 'path "M 1,21 C 1,13 5,11.5 10.5,11.5 C 16,11.5 20,13 20,21 Z"'
png "$NOTICE/icon_idcard.png" -size 23x19 xc:none \
    -fill none -stroke '#ffcf2d' -strokewidth 1.6 -draw 'roundrectangle 1,1.5 22,17.5 2.5,2.5' \
    -stroke none -fill '#ffcf2d' -draw 'circle 7,7.5 7,5' -draw 'path "M 3.5,14.5 C 3.5,11 10.5,11 10.5,14.5 Z"' \
    -draw 'rectangle 13,6 19,7.4' -draw 'rectangle 13,10 18,11.4'
png "$NOTICE/icon_name.png" -size 20x22 xc:none \
    -fill none -stroke '#ffcf2d' -strokewidth 1.6 -draw 'roundrectangle 1.5,4 18.5,20.5 2.5,2.5' \
    -stroke none -fill '#ffcf2d' -draw 'roundrectangle 7,0.5 13,6 1.5,1.5' \
    -draw 'rectangle 5,10 15,11.6' -draw 'rectangle 5,14.5 12,16.1'
png "$NOTICE/icon_dress.png" -size 18x24 xc:none -fill '#ffcf2d' -stroke none \
    -draw 'path "M 9,23.5 C 5,18 1,13.5 1,9 C 1,4.5 4.6,1 9,1 C 13.4,1 17,4.5 17,9 C 17,13.5 13,18 9,23.5 Z"' \
    -fill '#2e2c27' -draw 'circle 9,9 9,5.5'

# Gift, 29 x 29: a gold box with a darker ribbon and a bow.
png "$NOTICE/icon_gift.png" -size 29x29 xc:none -stroke none \
    -fill '#ffcf2d' -draw 'roundrectangle 3,12 26,27.5 2,2' -fill '#ffe07a' -draw 'roundrectangle 1.5,8 27.5,13 1.5,1.5' \
    -fill '#b8860b' -draw 'rectangle 12.5,8 16.5,27.5' \
    -fill none -stroke '#ffcf2d' -strokewidth 2 -draw 'ellipse 10,5.5 4.5,3 0,360' -draw 'ellipse 19,5.5 4.5,3 0,360'

# Exchange ticket, 21 x 28: an upright gold coupon with side notches and a
# dashed tear line.
png "$NOTICE/icon_exchange.png" -size 21x28 xc:none -stroke none \
    -fill '#ffcf2d' -draw 'roundrectangle 1,1 20,27 3,3' \
    \( -size 21x28 xc:none -fill black -draw 'circle 1,14 1,17' -draw 'circle 20,14 20,17' \) \
    -compose DstOut -composite -compose Over \
    -fill '#2e2c27' -draw 'rectangle 6.5,13.3 8,14.7' -draw 'rectangle 9.8,13.3 11.2,14.7' -draw 'rectangle 13,13.3 14.5,14.7' \
    -draw 'rectangle 6,5 15,6.5' -draw 'rectangle 6,20 13,21.5'

# Pictures that carry words are drawn with the same Chinese face the client
# substitutes for "微软雅黑".
FONT="${LUMORA_IMAGE_FONT:-/usr/share/fonts/truetype/wqy/wqy-microhei.ttc}"

# Activity picture close button, 35 x 35: a white cross in a white ring on a
# dark translucent disc, readable over any picture.
png "$NOTICE/guanbi_anniu.png" -size 35x35 xc:none \
    -fill '#000000a0' -stroke '#ffffff' -strokewidth 2 -draw 'circle 17.5,17.5 17.5,2' \
    -stroke '#ffffff' -strokewidth 2.2 -draw 'line 12,12 23,23' -draw 'line 23,12 12,23'

# Real-name banner, 450 x 130: orange, rounded at the top like the white card
# it heads, with a shield and an identity card on the right and the heading
# and sub-heading on the left.
convert -size 450x130 gradient:'#ffb933-#ff8a00' \
    -fill '#ffffff22' -stroke none -draw 'circle 400,20 470,20' -draw 'circle 40,150 110,150' "$TMP/bannerfill.png"
rounded 450x130 "$TMP/bannerfill.png" 'roundrectangle 0,0 449,169 20,20' "$TMP/banner.png"
png "$NOTICE/ShiMing.png" "$TMP/banner.png" \
    -fill '#fff4dc' -stroke '#e06d00' -strokewidth 2 -draw 'roundrectangle 300,38 402,104 8,8' \
    -stroke none -fill '#ffb54a' -draw 'circle 326,62 326,50' -draw 'ellipse 326,92 17,11 180,360' \
    -fill '#f0a040' -draw 'rectangle 350,52 390,57' -draw 'rectangle 350,66 384,71' -draw 'rectangle 350,80 390,85' \
    -fill '#ffffff' -stroke '#e06d00' -strokewidth 2 \
    -draw 'path "M 392,56 L 420,46 L 446,56 L 446,78 Q 444,106 420,118 Q 394,106 392,78 Z"' \
    -fill none -stroke '#ff8a00' -strokewidth 4 -draw 'polyline 406,80 417,91 436,68' \
    -stroke none -font "$FONT" \
    -fill '#ffffff' -pointsize 34 -annotate +34+62 '实名认证' \
    -fill '#fff4dc' -pointsize 16 -annotate +36+94 '依法实名  健康游戏  保障权益'

# Sign-in result, 401 x 229, with its button below as the box's foot. The
# form lays the title and the message over rows 161 to 228, the message
# ending on the picture's last row; so the plate that holds them has no
# bottom rim: it stays open at the bottom and thins out towards the button
# that follows. Above it soft golden rays
# fan out behind a gold coin with a cloud and a red ribbon.
convert -size 401x229 xc:none -fill '#ffcf2d' -stroke none \
    -draw 'polygon 200,60 116,6 146,4' -draw 'polygon 200,60 254,4 284,6' \
    -draw 'polygon 200,60 58,22 66,46' -draw 'polygon 200,60 342,22 334,46' \
    -draw 'polygon 200,60 34,84 38,104' -draw 'polygon 200,60 366,84 362,104' "$TMP/rays.png"
# Rays: gold, fading with their distance from the coin.
convert -size 401x229 xc:none \( -size 400x400 radial-gradient:'#ffffffff-#ffffff00' -geometry +0-140 \) \
    -compose Over -composite "$TMP/raymask.png"
convert "$TMP/rays.png" "$TMP/raymask.png" -compose DstIn -composite -channel A -evaluate multiply 0.45 +channel \
    "$TMP/raysfaded.png"
# Plate: dark warm fill down to the bottom edge, rounded at the top, with a
# gold rim; below the title row both darken into the dimmed window behind.
# The fade is in colour, not in transparency: without a compositing manager
# a translucent pixel is not blended with what lies behind the window.
convert -size 401x229 xc:none -fill '#2b2417' -stroke '#c99a2e' -strokewidth 1.5 \
    -draw 'roundrectangle 1.75,120.75 398.25,280 15,15' "$TMP/plate.png"
convert "$TMP/plate.png" \( -size 401x229 xc:none \( -size 401x37 gradient:'rgba(14,12,8,0)-rgba(14,12,8,1)' \) \
    -geometry +0+192 -composite \) -geometry +0+0 -compose Atop -composite "$TMP/platefaded.png"
png "$NOTICE/Qdaobj.png" -size 401x229 xc:none "$TMP/raysfaded.png" -composite "$TMP/platefaded.png" -composite \
    -stroke none -fill '#c58a12' -draw 'circle 200,58 200,5' \
    -fill '#ffd84a' -draw 'circle 200,58 200,10' \
    -fill none -stroke '#e0a21a' -strokewidth 3 -draw 'circle 200,58 200,18' \
    -stroke none -fill '#fff6d0' \
    -draw 'circle 186,62 186,51' -draw 'circle 204,54 204,39' -draw 'circle 219,64 219,54' \
    -draw 'roundrectangle 172,60 232,74 7,7' \
    -fill '#8e1f17' -draw 'polygon 96,106 132,100 132,132 96,138 108,122' \
    -draw 'polygon 305,106 269,100 269,132 305,138 293,122' \
    -fill '#d63a25' -draw 'roundrectangle 124,96 277,126 5,5' \
    -fill '#ffe9a0' -font "$FONT" -pointsize 16 -gravity north -annotate +0+100 '每日签到'

# Sign-in result button, 200 x 50: an orange rounded face with its caption,
# rimmed in the plate's gold so that it reads as the foot of the same box.
rounded 200x50 gradient:'#ffc14d-#ff9500' 'roundrectangle 0,0 199,49 24,24' "$TMP/qbtn.png"
png "$NOTICE/QdaoBtn.png" "$TMP/qbtn.png" \
    -fill none -stroke '#c99a2e' -strokewidth 1.5 -draw 'roundrectangle 0.75,0.75 198.25,48.25 24,24' \
    -stroke '#ffffff55' -strokewidth 1 -draw 'line 24,3.5 176,3.5' \
    -stroke none -fill '#ffffff' -font "$FONT" -pointsize 20 -gravity center -annotate +0+0 '确定'

# Title ornaments, 74 x 14: a thin line with a small diamond at its outer end.
png "$NOTICE/Shi-you.png" -size 74x14 xc:none \
    -stroke '#c9a55a' -strokewidth 1 -draw 'line 2,7 60,7' \
    -stroke none -fill '#e8c46a' -draw 'polygon 66,2 71,7 66,12 61,7'
png "$NOTICE/Shi-zuo.png" -size 74x14 xc:none \
    -stroke '#c9a55a' -strokewidth 1 -draw 'line 13,7 71,7' \
    -stroke none -fill '#e8c46a' -draw 'polygon 7,2 12,7 7,12 2,7'

# Small grey-blue close cross, 15 x 15.
png "$NOTICE/qdx.png" -size 15x15 xc:none \
    -stroke '#8a93a6' -strokewidth 1.6 -draw 'line 2.5,2.5 12.5,12.5' -draw 'line 12.5,2.5 2.5,12.5'

# Make-up reminder bulb, 42 x 52: an orange bulb with a light shine and a grey base.
png "$NOTICE/buqiantixing.png" -size 42x52 xc:none \
    -fill '#ffa800' -stroke none -draw 'circle 21,19 21,2' -draw 'polygon 11,30 31,30 27,40 15,40' \
    -fill '#ffd27a' -draw 'ellipse 15,13 4,6 0,360' \
    -fill '#b7bdcb' -draw 'roundrectangle 14,40 28,44 1,1' -draw 'roundrectangle 15,45 27,49 1,1' \
    -fill '#8a93a6' -draw 'roundrectangle 18,49 24,51 1,1' \
    -fill none -stroke '#ffffff' -strokewidth 1.5 -draw 'polyline 17,26 19,21 21,26 23,21 25,26'

# Task list close cross, 16 x 16, white.
png "$NOTICE/RW-X.png" -size 16x16 xc:none \
    -stroke '#ffffff' -strokewidth 1.8 -draw 'line 2.5,2.5 13.5,13.5' -draw 'line 13.5,2.5 2.5,13.5'

# Question mark on an orange disc, 18 x 18.
png "$NOTICE/RW-wenhao.png" -size 18x18 xc:none \
    -fill '#ffa800' -stroke none -draw 'circle 9,9 9,0.5' \
    -fill '#ffffff' -font "$FONT" -pointsize 14 -gravity center -annotate +0+0 '?'

# Bean reward card, 230 x 234: a white card with confetti and a round orange
# bean badge standing out of its top edge.
png "$NOTICE/RW-bj.png" -size 230x234 xc:none \
    -fill '#ffffff' -stroke none -draw 'roundrectangle 0,40 229,233 10,10' \
    -fill '#ffa800' -draw 'polygon 30,62 36,60 37,66 31,68' -draw 'circle 56,84 56,81' \
    -fill '#5ab0ff' -draw 'polygon 186,60 193,63 190,69 183,66' -draw 'circle 200,94 200,91.5' \
    -fill '#ff6b6b' -draw 'polygon 22,100 28,96 30,102' -draw 'circle 176,78 176,76' \
    -fill '#7ed67e' -draw 'rectangle 160,56 166,59' -draw 'circle 40,120 40,118' \
    -fill '#ffe3a3' -draw 'circle 115,46 115,0' \
    -fill '#ffa800' -draw 'circle 115,46 115,6' \
    -fill '#ffffff' -draw 'circle 115,46 115,22' \
    -fill '#ffa800' -draw 'push graphic-context translate 115,46 rotate -35 ellipse 0,0 10,16 0,360 pop graphic-context' \
    -fill none -stroke '#ffffff' -strokewidth 2 -draw 'arc 108,36 122,56 250,340' \
    -stroke none -fill '#ffd27a' -draw 'circle 110,38 110,35'

# Reward confirm face, 150 x 40: an orange pill.
rounded 150x40 gradient:'#ffbe3d-#ff9800' 'roundrectangle 0,0 149,39 19,19' "$TMP/pill.png"
png "$NOTICE/RW_queding.png" "$TMP/pill.png" \
    -fill none -stroke '#ffffff50' -strokewidth 1 -draw 'line 20,2.5 130,2.5'

# ---- option, menu and VIP widgets ----
# Drawn into resources/options/ui/ under plain file names; resources/options.qrc
# gives them the resource names the widgets load.
OPT="$RES/options/ui"
mkdir -p "$OPT"
FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc


# Check box, 24 x 24: an empty dark box, and a gold box with a dark tick.
png "$OPT/btn_Checkbox1.png" -size 24x24 xc:none \
    -fill '#1d1b17' -stroke '#8a8170' -strokewidth 1.2 -draw 'roundrectangle 2.5,2.5 21.5,21.5 3,3'
png "$OPT/btn_Checkbox2.png" -size 24x24 xc:none \
    -fill '#ffcf2d' -stroke '#d69e12' -strokewidth 1.2 -draw 'roundrectangle 2.5,2.5 21.5,21.5 3,3' \
    -fill none -stroke '#1d1b17' -strokewidth 2.4 -draw 'polyline 6.5,12.5 10.5,16.5 17.5,8'

# Top-up amount option, 180 x 90, like a ticket: the coin and gift lines sit
# on the upper part, the hourly rate on a band at the bottom. Chosen: pale
# gold with an orange band (orange and white texts); not chosen: dark panel.
convert -size 180x90 gradient:'#fff3c9-#ffd966' -fill '#b8560a' -draw 'rectangle 0,62 179,89' "$TMP/money.png"
rounded 180x90 "$TMP/money.png" 'roundrectangle 0,0 179,89 6,6' "$TMP/money.png"
png "$OPT/money_checked.png" "$TMP/money.png" \
    -fill none -stroke '#ff9f1a' -strokewidth 2 -draw 'roundrectangle 1,1 178,88 5,5'
convert -size 180x90 gradient:'#322e26-#26231d' -fill '#1a1814' -draw 'rectangle 0,62 179,89' "$TMP/money.png"
rounded 180x90 "$TMP/money.png" 'roundrectangle 0,0 179,89 6,6' "$TMP/money.png"
png "$OPT/money_normal.png" "$TMP/money.png" \
    -fill none -stroke '#4a453b' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 179.5,89.5 6,6'

# Period cards, 290 x 200: a light card with a tinted head for the kind and
# hours; the chosen one gets a gold rim and a ticked corner. card TINT BODY EDGE OUT [chosen]
card() {
    rounded 290x200 "xc:$2" 'roundrectangle 0,0 289,199 10,10' "$TMP/body.png"
    rounded 290x200 "gradient:$1-$2" 'roundrectangle 0,0 289,199 10,10' "$TMP/head.png"
    convert "$TMP/head.png" -crop 290x70+0+0 +repage "$TMP/headcut.png"
    if [ "${5:-}" = chosen ]; then
        png "$4" "$TMP/body.png" "$TMP/headcut.png" -composite \
            -fill none -stroke '#ffb21c' -strokewidth 3 -draw 'roundrectangle 1.5,1.5 287.5,197.5 9,9' \
            -fill '#ffb21c' -stroke none -draw 'path "M 244,1.5 L 280,1.5 Q 288,1.5 288,10 L 288,46 Z"' \
            -fill none -stroke white -strokewidth 2.2 -draw 'polyline 267,14 272,19 281,9'
    else
        png "$4" "$TMP/body.png" "$TMP/headcut.png" -composite \
            -fill none -stroke "$3" -strokewidth 1 -draw 'roundrectangle 0.5,0.5 289.5,199.5 10,10' \
            -stroke "$3" -draw 'line 16,72.5 274,72.5'
    fi
}
card '#f1dfbf' '#fffaf1' '#e2cfae' "$OPT/card_week.png"
card '#f1dfbf' '#fffaf1' '#e2cfae' "$OPT/card_week_checked.png" chosen
card '#ead1e4' '#fdf7fb' '#d9bcd3' "$OPT/card_month.png"
card '#ead1e4' '#fdf7fb' '#d9bcd3' "$OPT/card_month_checked.png" chosen
card '#d5d9ef' '#f8f9fe' '#c3c7e3' "$OPT/card_quarter.png"
card '#d5d9ef' '#f8f9fe' '#c3c7e3' "$OPT/card_quarter_checked.png" chosen
card '#e2e2e2' '#f3f3f3' '#d0d0d0' "$OPT/card_disabled.png"

# Stamp over a card in effect, 81 x 81: a red double ring with "生效中", tilted.
png "$OPT/stamp.png" -size 81x81 xc:none \
    -fill none -stroke '#d9363ed0' -strokewidth 3 -draw 'circle 40.5,40.5 40.5,3.5' \
    -strokewidth 1 -draw 'circle 40.5,40.5 40.5,9' \
    -stroke none -fill '#d9363ed0' -font "$FONT" -pointsize 16 -gravity center -annotate -18x-18+0+0 '生效中'

# In-session option, 106 x 46: chosen (SZ_n) with a gold rim, not chosen (SZ_p) plain.
png "$OPT/SZ_n.png" -size 106x46 xc:none \
    -fill '#33291a' -stroke '#ffcf2d' -strokewidth 1.5 -draw 'roundrectangle 1,1 105,45 4,4'
png "$OPT/SZ_p.png" -size 106x46 xc:none \
    -fill '#2a2823' -stroke '#4a453b' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 105.5,45.5 4,4'

# Second-level menu tab, 90 x 28: plain (25742) and hovered or chosen (25743).
png "$OPT/25742.png" -size 90x28 xc:none \
    -fill '#2a2823' -stroke '#3d3a34' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 89.5,27.5 13.5,13.5'
png "$OPT/25743.png" -size 90x28 xc:none \
    -fill '#3a3018' -stroke '#ffcf2d' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 89.5,27.5 13.5,13.5'

# First-level menu tab when chosen, 180 x 80: a gold plate with a lighter top
# edge, inset from the tab's left edge: the game library's category column is
# 1 pixel wide and shows only that edge, which must not read as a gold line.
rounded 174x76 gradient:'#ffe28a-#f0b21c' 'roundrectangle 0,0 173,75 8,8' "$TMP/tab.png"
png "$OPT/btn_press.png" -size 180x80 xc:none "$TMP/tab.png" -geometry +3+2 -composite \
    -fill none -stroke '#c98a0e' -strokewidth 1 -draw 'roundrectangle 3.5,2.5 176.5,77.5 8,8' \
    -stroke '#fff3c4' -draw 'line 11,4.5 168,4.5'

# VIP progress, 200 x 12: the empty groove and the gold fill.
png "$OPT/VIPyellow2.png" -size 200x12 xc:none \
    -fill '#1d1b17' -stroke '#4a453b' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 199.5,11.5 5.5,5.5'
rounded 200x12 gradient:'#ffe07a-#e8a215' 'roundrectangle 0,0 199,11 5.5,5.5' "$TMP/vipfill.png"
png "$OPT/VIPyellow1.png" "$TMP/vipfill.png"

# VIP top-up card, 110 x 40: dark when not chosen, pale gold when chosen.
png "$OPT/Recharge_cz1.png" -size 110x40 xc:none \
    -fill '#2a2721' -stroke '#4a453b' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 109.5,39.5 4,4'
rounded 110x40 gradient:'#fff1c2-#ffd45a' 'roundrectangle 0,0 109,39 4,4' "$TMP/vipcard.png"
png "$OPT/Recharge_cz2.png" "$TMP/vipcard.png" \
    -fill none -stroke '#ff9f1a' -strokewidth 1.5 -draw 'roundrectangle 1,1 109,39 3.5,3.5'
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

# ---- payment ----
# Drawn into resources/payment/ui/; resources/payment.qrc gives them the
# resource names the pay dialogs and the receipt list load.
PAY="$RES/payment/ui"
mkdir -p "$PAY"
PAY_FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

# Alipay mark, 26 x 22: a blue rounded tile with a white "支".
png "$PAY/Recharge_tczfb.png" -size 26x22 xc:none \
    -fill '#1677ff' -stroke none -draw 'roundrectangle 2,0 23,21 5,5' \
    -fill white -font "$PAY_FONT" -pointsize 15 -gravity center -annotate +0+0 '支'

# WeChat Pay mark, 24 x 20: two green speech bubbles, the rear one lighter.
png "$PAY/Recharge_tcwx.png" -size 24x20 xc:none \
    -fill '#07c160' -stroke none -draw 'ellipse 9,8 8.5,7 0,360' -draw 'polygon 4,13 3,18 9,14' \
    -fill '#1d1b17' -draw 'circle 6,7 6,8.2' -draw 'circle 12,7 12,8.2' \
    -fill '#5edc8f' -stroke '#202530' -strokewidth 1 -draw 'ellipse 16,12 7,5.8 0,360' \
    -stroke none -draw 'polygon 19,16 21,19.5 16,17' \
    -fill '#1d1b17' -draw 'circle 14,11.5 14,12.4' -draw 'circle 18.5,11.5 18.5,12.4'


# ---- signin ----
# The daily sign-in calendar and the month-card sign-in, drawn into
# resources/signin/ui/; resources/signin.qrc names them ":/ui/...". Their
# forms are slate blue panels, so the pictures pair slate with gold.
SIGNIN="$RES/signin/ui"
mkdir -p "$SIGNIN"
FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

# Signed-day mark, 21 x 21: a gold disc with a dark tick, over a day cell.
png "$SIGNIN/icon_calendar.png" -size 84x84 xc:none \
    -fill '#ffcf2d' -stroke '#b8860b' -strokewidth 4 -draw 'circle 42,42 42,4' \
    -fill none -stroke '#232841' -strokewidth 10 -draw 'polyline 22,44 36,58 62,28' -resize 21x21

# Calendar card, 516 x 310: a slate card under a pale head band, on which
# the month title (dark: its style names no colour) and the two blue month
# buttons sit. The form's fixed widths (a 250-pixel left column beside a
# 516-pixel card in a 760-pixel panel) leave only the left 493 pixels of the
# card inside the panel, so the card is drawn there and the rest stays clear.
convert -size 493x310 gradient:'#2e3556-#262c47' \
    \( -size 493x37 gradient:'#eef0fc-#c9cfee' \) -geometry +0+0 -composite "$TMP/calendarfill.png"
rounded 493x310 "$TMP/calendarfill.png" 'roundrectangle 0,0 492,309 8,8' "$TMP/calendar.png"
png "$SIGNIN/bg_calendar.png" -size 516x310 xc:none "$TMP/calendar.png" -composite \
    -fill none -stroke '#ffcf2d' -strokewidth 1 -draw 'line 1,36.5 491,36.5' \
    -stroke '#414a78' -draw 'roundrectangle 0.5,0.5 492.5,309.5 8,8'

# Sign-in button face, 120 x 40: deep gold so that its white caption reads.
rounded 120x40 gradient:'#f7b93a-#d98200' 'roundrectangle 0,0 119,39 4,4' "$TMP/signbtn.png"
png "$SIGNIN/bg_btn_2.png" "$TMP/signbtn.png" \
    -fill none -stroke '#ffe59a88' -strokewidth 1 -draw 'line 5,1.5 114,1.5' \
    -stroke '#a86400' -draw 'roundrectangle 0.5,0.5 119.5,39.5 4,4'

# Picture of the round-ended button beside it, 120 x 40: a gold calendar
# leaf and "签到日历".
png "$SIGNIN/signin.png" -size 120x40 xc:none \
    -fill '#ffcf2d' -stroke none -draw 'roundrectangle 14,11 34,30 2,2' \
    -fill '#2e3556' -draw 'rectangle 16,16 32,28' \
    -fill '#ffcf2d' -draw 'rectangle 18,7 20,13' -draw 'rectangle 28,7 30,13' \
    -draw 'rectangle 18,19 21,21' -draw 'rectangle 23,19 26,21' -draw 'rectangle 18,23 21,25' \
    -fill '#d0d6f8' -font "$FONT" -pointsize 14 -annotate +42+26 '签到日历'

# Gold ingots for the reward tiers: one, two and three, at 21 x 12, 41 x 19
# and 61 x 26. ingot OUT: one ingot at 84 x 48, scaled down by the callers.
ingot() {
    png "$1" -size 84x48 xc:none -stroke none \
        -fill '#ffd84a' -draw 'ellipse 42,22 20,15 180,360' \
        -fill '#d99a12' -draw 'path "M 2,16 C 10,50 74,50 82,16 C 62,27 22,27 2,16 Z"' \
        -fill '#ffe89a' -draw 'ellipse 35,14 6,4 0,360' \
        -fill none -stroke '#a86f00' -strokewidth 2 -draw 'path "M 2,16 C 10,50 74,50 82,16"'
}
ingot "$TMP/ingot.png"
png "$SIGNIN/pic_ingots_1.png" "$TMP/ingot.png" -resize 21x12!
convert -size 164x76 xc:none \( "$TMP/ingot.png" \) -geometry +0+28 -composite \
    \( "$TMP/ingot.png" \) -geometry +80+14 -composite "$TMP/ingots2.png"
png "$SIGNIN/pic_ingots_2.png" "$TMP/ingots2.png" -resize 41x19!
# The three also sit in the top right corner of the game library tile, at
# x 340 of the 400-pixel tile and 62 pixels wide, over its 2-pixel rim: the
# group keeps 5 pixels clear on the right and 3 at the top so that neither
# the tile's edge nor its rim cuts an ingot.
convert -size 244x104 xc:none \( "$TMP/ingot.png" \) -geometry +80+0 -composite \
    \( "$TMP/ingot.png" \) -geometry +0+50 -composite \
    \( "$TMP/ingot.png" \) -geometry +160+50 -composite -resize 52x22! "$TMP/ingots3.png"
png "$SIGNIN/pic_ingots_3.png" -size 61x26 xc:none "$TMP/ingots3.png" -geometry +4+3 -composite

# Month-card day cells, 70 x 75: the day's number sits on the head band
# (0 to 24), the reward on the body under a small coin, the state at the foot.
# cell OUT HEAD BODY EDGE COIN [extra draw]
cell() {
    rounded 70x75 "xc:$3" 'roundrectangle 0,0 69,74 6,6' "$TMP/cellbody.png"
    rounded 70x75 "xc:$2" 'roundrectangle 0,0 69,74 6,6' "$TMP/cellhead.png"
    convert "$TMP/cellhead.png" -crop 70x24+0+0 +repage "$TMP/cellheadcut.png"
    png "$1" "$TMP/cellbody.png" "$TMP/cellheadcut.png" -composite \
        -fill "$5" -stroke none -draw 'circle 35,31 35,25.5' \
        -fill none -stroke '#00000030' -strokewidth 1 -draw 'circle 35,31 35,27.5' \
        -stroke "$4" -strokewidth 1 -draw 'roundrectangle 0.5,0.5 69.5,74.5 6,6' ${6:+-draw "$6"}
}
# Signed: muted slate with a faint tick in the corner.
cell "$SIGNIN/beij1.png" '#323a50' '#3c465d' '#4b566f' '#8e96aa' \
    "fill none stroke '#8e96aa' stroke-width 1.5 polyline 57,8 60,11 65,5"
# Missed: darker and flatter.
cell "$SIGNIN/beij2.png" '#2a3042' '#31394c' '#3f475b' '#5b6478'
# Can be made up: cream with an orange head.
cell "$SIGNIN/beij3.png" '#f0a030' '#fff3dc' '#ee8600' '#ffb000'
# Waiting to be signed: gold with a deeper head, the cell to press.
cell "$SIGNIN/beij5.png" '#d98a00' '#ffd24a' '#b86e00' '#ffffff'
# Unknown ("?"): slate with a gold rim and coin.
cell "$SIGNIN/beij6.png" '#46507a' '#3c465d' '#ffa800' '#ffa800'

# Month-card progress bar, 160 x 20: a dark groove and an orange fill.
png "$SIGNIN/bjt.2.png" -size 160x20 xc:none \
    -fill '#20263a' -stroke '#4a5573' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 159.5,19.5 9.5,9.5'
rounded 160x20 gradient:'#ffb629-#f07800' 'roundrectangle 0,0 159,19 9.5,9.5' "$TMP/qfill.png"
png "$SIGNIN/bjt.3.png" "$TMP/qfill.png" -fill none -stroke '#ffe08a90' -strokewidth 1 -draw 'line 8,2 151,2'

# Month-card panel, 581 x 525: slate with a gold rim; the title and the
# reward line sit top left, beside the signed-day count.
rounded 581x525 gradient:'#2f3750-#1f2436' 'roundrectangle 0,0 580,524 14,14' "$TMP/qdbj.png"
png "$SIGNIN/qdbj.png" "$TMP/qdbj.png" \
    -fill none -stroke '#ffcf2d80' -strokewidth 1.5 -draw 'roundrectangle 1,1 579,523 13,13' \
    -stroke none -fill '#ffcf2d' -font "$FONT" -pointsize 28 -annotate +40+66 '月卡签到' \
    -fill '#8e96aa' -pointsize 13 -annotate +42+92 '每日签到 领取180云币' \
    -fill '#ffcf2d' -draw 'rectangle 42,103 72,105'

# Claim button face, 82 x 35: a gold pill with "领取".
rounded 82x35 gradient:'#ffd54a-#ffa800' 'roundrectangle 0,0 81,34 17,17' "$TMP/claim.png"
png "$SIGNIN/qdljbtn.png" "$TMP/claim.png" \
    -fill none -stroke '#c07800' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 81.5,34.5 17,17' \
    -stroke none -fill '#3a2500' -font "$FONT" -pointsize 15 -gravity center -annotate +0+0 '领取'

# ---- activities ----

ACT="$RES/activities/ui"
mkdir -p "$ACT"

# hgradient WxH FROM TO OUT: a gradient from left to right.
hgradient() {
    local w="${1%x*}" h="${1#*x}"
    convert -size "${h}x${w}" gradient:"$2-$3" -rotate -90 "$4"
}

# Mail box back arrow, 9 x 17: a light chevron pointing left.
png "$ACT/icon_back.png" -size 9x17 xc:none \
    -fill none -stroke '#f7f3ea' -strokewidth 2 -draw 'polyline 7.5,1.5 1.5,8.5 7.5,15.5'

# One-click read button, 102 x 26: a dark pill with a gold rim.
png "$ACT/100_26.png" -size 102x26 xc:none \
    -fill '#2a2618' -stroke '#c99a1e' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 101.5,25.5 12,12'

# Notice envelopes, 40 x 40: closed and gold (unread), open and grey (read).
png "$ACT/icon_news_n.png" -size 40x40 xc:none \
    -fill '#ffcf2d' -stroke '#a87a0c' -strokewidth 1 -draw 'roundrectangle 4.5,9.5 35.5,30.5 3,3' \
    -fill none -stroke '#8a640a' -strokewidth 1.5 -draw 'polyline 5.5,11 20,22 34.5,11' \
    -stroke none -fill '#e2412f' -draw 'circle 33,10 33,5.5'
png "$ACT/icon_news_p.png" -size 40x40 xc:none \
    -fill '#6e6a60' -stroke '#4c4940' -strokewidth 1 -draw 'polygon 4.5,17 20,5.5 35.5,17 35.5,33.5 4.5,33.5' \
    -fill '#d8d4ca' -stroke none -draw 'rectangle 9,11 31,25' \
    -fill '#8d897e' -stroke '#4c4940' -draw 'polygon 4.5,17 20,27 35.5,17 35.5,33.5 4.5,33.5'

# Task placeholder, 40 x 36: a yellow flag-and-star activity badge.
png "$ACT/icon_activity.png" -size 40x36 xc:none \
    -fill '#ffcf2d' -stroke '#b88a10' -strokewidth 1 -draw 'roundrectangle 2.5,2.5 37.5,33.5 8,8' \
    -fill '#7a4f00' -stroke none \
    -draw 'polygon 20,7 23,15 31.5,15 24.5,20 27,28.5 20,23.5 13,28.5 15.5,20 8.5,15 17,15'

# Cloud bean, 15 x 12: an orange bean with a highlight.
png "$ACT/RW_yundou.png" -size 15x12 xc:none \
    -fill '#ffa800' -stroke '#c46f00' -strokewidth 1 -draw 'ellipse 7.5,6 6.5,5 0,360' \
    -stroke none -fill '#ffe2a0' -draw 'ellipse 5,4 2,1.3 0,360'

# Claim button, 60 x 30: pill, orange at the left to red at the right.
hgradient 60x30 '#ffa00b' '#ff4a3d' "$TMP/claim.png"
convert "$TMP/claim.png" \( -size 60x30 xc:none -fill white -draw 'roundrectangle 0,0 59,29 15,15' \) \
    -alpha off -compose CopyOpacity -composite "$TMP/claim2.png"
png "$ACT/RW-true.png" "$TMP/claim2.png"

# Task progress, 50 x 6: the track, and the fill from #FFA00B to #FF6E49.
png "$ACT/RW-y.png" -size 50x6 xc:none -fill '#454C5F' -draw 'roundrectangle 0,0 49,5 3,3'
hgradient 50x6 '#FFA00B' '#FF6E49' "$TMP/fill.png"
convert "$TMP/fill.png" \( -size 50x6 xc:none -fill white -draw 'roundrectangle 0,0 49,5 3,3' \) \
    -alpha off -compose CopyOpacity -composite "$TMP/fill2.png"
png "$ACT/RW-j.png" "$TMP/fill2.png"

# Floating monthly-card sign-in icon, 104 x 103, transparent around a gold
# calendar disc with its caption.
rounded 104x103 gradient:'#ffe07a-#d69e12' 'circle 52,46 52,6' "$TMP/disc.png"
png "$ACT/qdxuanfu.png" -size 104x103 xc:none \
    \( -size 104x103 xc:none -fill '#00000070' -draw 'circle 52,48 52,6' -blur 0x2 \) -composite \
    "$TMP/disc.png" -composite \
    -fill none -stroke '#8a640a' -strokewidth 2 -draw 'circle 52,46 52,7' \
    -stroke none -fill '#fff8e0' -draw 'roundrectangle 34,26 70,60 4,4' \
    -fill '#e2412f' -draw 'roundrectangle 34,26 70,35 4,4' \
    -fill '#8a640a' -draw 'rectangle 41,22 44,30' -draw 'rectangle 60,22 63,30' \
    -fill none -stroke '#2e9b4f' -strokewidth 3 -draw 'stroke-linejoin round polyline 42,47 50,54 63,40' \
    -stroke '#1d1b17' -strokewidth 3 -fill '#1d1b17' -draw 'roundrectangle 18,80 86,100 10,10' \
    -stroke none -fill '#ffcf2d' -font "$CJK_FONT" -pointsize 14 -gravity south -annotate +0+4 '签到领奖'

# VIP top-up button, 350 x 50: a dark plate with a gold rim and a soft glow.
rounded 350x50 gradient:'#3a3220-#1d1b17' 'roundrectangle 0,0 349,49 6,6' "$TMP/topup.png"
png "$ACT/btn_bg_pop-up.png" "$TMP/topup.png" \
    -fill none -stroke '#ffcf2d' -strokewidth 1.5 -draw 'roundrectangle 1,1 348,48 5,5' \
    -stroke '#ffe89a50' -strokewidth 1 -draw 'line 12,4 338,4'

# ---- session ----
# The in-session panel, the floating button and the away reminder, drawn into
# resources/session/ui/; resources/session.qrc gives them their resource names.
SES="$RES/session/ui"
mkdir -p "$SES"

# Panel background, 579 x 637 (the panel fades it from the top): a dark warm
# plate with a gold hairline along the top and a soft gold glow behind the clock.
convert -size 579x637 gradient:'#2a261e-#15130f' "$TMP/panel.png"
png "$SES/switch_Image.png" "$TMP/panel.png" \
    \( -size 579x637 xc:none -fill '#ffcf2d1c' -draw 'ellipse 263,120 200,70 0,360' -blur 0x30 \) -composite \
    -fill none -stroke '#6b5a2a' -strokewidth 1 -draw 'rectangle 0.5,0.5 525.5,636.5' \
    -stroke '#ffcf2d' -strokewidth 2 -draw 'line 0,1 525,1'

# Small light close cross, 20 x 20.
png "$SES/icon_close_sm.png" -size 20x20 xc:none \
    -stroke '#d8d2c4' -strokewidth 2 -draw 'line 4,4 16,16' -draw 'line 16,4 4,16'

# Save and top-up button face, 62 x 26: dark with a gold rim.
png "$SES/btn_home_money.png" -size 62x26 xc:none \
    -fill '#2e2a21' -stroke '#ffcf2d' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 61.5,25.5 12,12'

# Action icons, 67 x 67: a dark disc with a gold rim and a symbol.
# disc OUT RIM DRAW...: the plate, then the symbol drawn over it.
disc() {
    local out="$1" rim="$2"; shift 2
    png "$out" -size 67x67 xc:none \
        -fill '#2a261e' -stroke "$rim" -strokewidth 2 -draw 'circle 33.5,33.5 33.5,2' "$@"
}
# Leave the desktop: a screen with an arrow leaving it.
disc "$SES/leave_desktop.png" '#ffcf2d' \
    -fill none -stroke '#ffcf2d' -strokewidth 2.5 -draw 'roundrectangle 17,20 43,40 2,2' \
    -draw 'line 26,46 34,46' -draw 'line 30,40 30,46' \
    -draw 'line 36,30 52,30' -draw 'polyline 46,24 52,30 46,36'
# Restart: an open ring with an arrow head.
disc "$SES/restart.png" '#ffcf2d' \
    -fill none -stroke '#ffcf2d' -strokewidth 3 -draw 'arc 18,18 49,49 -60,230' \
    -stroke none -fill '#ffcf2d' -draw 'polygon 43,12 52,23 39,25'
# Log out: the power sign.
disc "$SES/logout.png" '#ffcf2d' \
    -fill none -stroke '#ffcf2d' -strokewidth 3 -draw 'arc 19,21 48,50 -50,230' \
    -draw 'line 33.5,15 33.5,33'
# More settings: a gear, white when folded (S_n), gold when open (S_p).
gear() {
    disc "$1" "$2" -fill "$2" -stroke none \
        -draw 'push graphic-context translate 33.5,33.5
               rectangle -3.5,-17 3.5,17 rotate 45 rectangle -3.5,-17 3.5,17
               rotate 45 rectangle -3.5,-17 3.5,17 rotate 45 rectangle -3.5,-17 3.5,17
               pop graphic-context' \
        -draw 'circle 33.5,33.5 33.5,21' -fill '#2a261e' -draw 'circle 33.5,33.5 33.5,28'
}
gear "$SES/S_n.png" '#e8e4da'
gear "$SES/S_p.png" '#ffcf2d'

# Tab and option faces named by the panel's form, 106 x 46 (the option
# buttons paint their own faces over them).
png "$SES/icon_restart_1.1.png" -size 106x46 xc:none \
    -fill '#2a2823' -stroke '#4a453b' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 105.5,45.5 4,4'
png "$SES/icon_leave_1.1.png" -size 106x46 xc:none \
    -fill '#33291a' -stroke '#ffcf2d' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 105.5,45.5 4,4'

# Floating button, 128 x 72: a dark pill with a gold rim, signal bars on the
# left and room on the right for the latency text.
png "$SES/icon_window.png" -size 128x72 xc:none \
    \( -size 128x72 xc:none -fill '#00000070' -draw 'roundrectangle 3,8 125,68 28,28' -blur 0x2 \) -composite \
    -fill '#24211b' -stroke '#ffcf2d' -strokewidth 2 -draw 'roundrectangle 3,6 124,65 29,29' \
    -stroke none -fill '#ffcf2d' \
    -draw 'roundrectangle 22,42 28,50 1,1' -draw 'roundrectangle 32,36 38,50 1,1' \
    -draw 'roundrectangle 42,30 48,50 1,1' -draw 'roundrectangle 52,24 58,50 1,1' \
    -fill '#6b5a2a' -draw 'rectangle 70,20 71,52'

# Docked strips, 10 x 60: a gold tab with a chevron pointing back on screen;
# the strip docked at the right edge (m_left) and the one at the left (m_right, JPEG).
png "$SES/m_left.png" -size 10x60 xc:none \
    -fill '#ffcf2d' -stroke '#a87a0c' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 14,59.5 5,5' \
    -fill none -stroke '#1d1b17' -strokewidth 1.6 -draw 'polyline 6.5,24 3.5,30 6.5,36'
convert -size 10x60 xc:'#1d1b17' \
    -fill '#ffcf2d' -stroke '#a87a0c' -strokewidth 1 -draw 'roundrectangle -5,0.5 9.5,59.5 5,5' \
    -fill none -stroke '#1d1b17' -strokewidth 1.6 -draw 'polyline 3.5,24 6.5,30 3.5,36' \
    -strip -quality 95 "$SES/m_right.jpg"

# ---- spare ----
# The spare boxes, picture widgets, buttons and labels. Drawn into
# resources/spare/ui/; resources/spare.qrc gives them their ":/ui/" names.
SPARE="$RES/spare/ui"
mkdir -p "$SPARE/update"
SPARE_FONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc

# Waiting picture, 70 x 70: a dark disc with a gold arc that reads as a spinner.
png "$SPARE/icon_wait.png" -size 70x70 xc:none \
    -fill '#1d1b17e0' -stroke '#4a453b' -strokewidth 1.5 -draw 'circle 35,35 35,3' \
    -fill none -stroke '#5c574c' -strokewidth 5 -draw 'circle 35,35 35,14' \
    -fill '#ffcf2d' -stroke none -draw 'path "M 35,35 L 35,11.5 A 23.5,23.5 0 0,1 55.35,46.75 Z"' \
    -fill '#1d1b17' -draw 'circle 35,35 35,16.5'

# Waiting text plate, 90 x 19: a dark rounded strip with a gold hairline.
png "$SPARE/wait_2.png" -size 90x19 xc:none \
    -fill '#1d1b17e6' -stroke '#6b5a2a' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 89.5,18.5 9,9'

# Carousel dots, 8 x 8: grey for the others, gold for the picture shown.
png "$SPARE/lunbotubottn.png" -size 8x8 xc:none -fill '#5c574c' -stroke '#3a362b' -strokewidth 1 -draw 'circle 4,4 4,0.5'
png "$SPARE/yuandian2.png" -size 8x8 xc:none -fill '#ffcf2d' -stroke '#a87a0c' -strokewidth 1 -draw 'circle 4,4 4,0.5'

# Update picture, 600 x 239: a dark warm panel with gold bands and a line of text.
rounded 600x239 gradient:'#2b261b-#15130e' 'roundrectangle 0,0 599,238 10,10' "$TMP/pic2.png"
png "$SPARE/update/pic2.png" "$TMP/pic2.png" \
    -fill '#ffcf2d18' -stroke none -draw 'polygon 330,0 420,0 270,239 180,239' -draw 'polygon 450,0 492,0 342,239 300,239' \
    -fill none -stroke '#6b5a2a' -strokewidth 2 -draw 'roundrectangle 1,1 598,237 9,9' \
    -stroke none -fill '#ffcf2d' -font DejaVu-Sans-Bold -pointsize 44 -gravity west -annotate +48-28 'LUMORA' \
    -fill '#f7f3ea' -font "$SPARE_FONT" -pointsize 24 -annotate +50+28 '新版本 更流畅' \
    -fill '#ffcf2d' -draw 'rectangle 50,178 110,180'

# Service button, 428 x 427: a gold disc with a dark headset, shown scaled down.
png "$SPARE/btn_service.png" -size 428x427 xc:none \
    -fill '#ffcf2d' -stroke '#a87a0c' -strokewidth 8 -draw 'circle 214,213 214,8' \
    -fill none -stroke '#1d1b17' -strokewidth 26 -draw 'arc 104,100 324,330 190,350' \
    -fill '#1d1b17' -stroke none -draw 'roundrectangle 92,200 150,300 20,20' -draw 'roundrectangle 278,200 336,300 20,20' \
    -fill none -stroke '#1d1b17' -strokewidth 12 -draw 'arc 150,250 310,350 20,90' \
    -fill '#1d1b17' -stroke none -draw 'roundrectangle 196,326 240,350 10,10'

# Connection backdrop, 1846 x 340: a wide dark band, lighter in the middle,
# with thin gold lines fading out to both sides.
convert -size 340x1846 gradient:'#15130e-#2b261b' -rotate 90 "$TMP/cb_left.png"
convert "$TMP/cb_left.png" -flop "$TMP/cb_right.png"
convert "$TMP/cb_left.png" -crop 923x340+0+0 +repage "$TMP/cb_l.png"
convert "$TMP/cb_right.png" -crop 923x340+923+0 +repage "$TMP/cb_r.png"
convert "$TMP/cb_l.png" "$TMP/cb_r.png" +append "$TMP/cb.png"
png "$SPARE/connect_bg.png" "$TMP/cb.png" \
    -fill none -stroke '#ffcf2d50' -strokewidth 2 -draw 'line 300,120 1546,120' -draw 'line 300,220 1546,220' \
    -stroke '#ffcf2d' -strokewidth 2 -draw 'line 700,120 1146,120' -draw 'line 700,220 1146,220'

# ---- main window ----
# The frame, the home page and the pictures the window's set-up names. Drawn
# into resources/main/ui/ under plain file names; resources/main.qrc gives
# them the ":/ui/" names the form and the window load.
MAIN="$RES/main/ui"
mkdir -p "$MAIN"
MFONT=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
GOLD='#ffcf2d'
DARK='#1d1b17'

# gold_words FILE W H TEXT [POINTS]: gold title words on transparent, centred.
gold_words() {
    png "$1" -size "$2x$3" xc:none -font "$MFONT" -pointsize "${5:-16}" -fill "$GOLD" \
        -gravity center -annotate +0+0 "$4"
}

# round_icon FILE DRAW...: a 40 x 40 dark disc with a gold rim and a gold glyph.
round_icon() {
    local file="$1"; shift
    png "$file" -size 40x40 xc:none -fill '#2b2720' -stroke '#8a6d1c' -strokewidth 1.2 \
        -draw 'circle 20,20 20,1.5' -fill "$GOLD" -stroke none "$@"
}

# Window and tray icon, 64 x 64: a gold rounded square with a dark "L".
rounded 64x64 gradient:'#ffe07a-#e0a516' 'roundrectangle 0,0 63,63 14,14' "$TMP/logo.png"
png "$MAIN/logo.png" "$TMP/logo.png" -fill "$DARK" -stroke none \
    -draw 'polygon 20,12 29,12 29,44 46,44 46,52 20,52'

# Window buttons, 20 x 15: a light bar (the close cross is the shared one).
png "$MAIN/icon_home_minimize.png" -size 20x15 xc:none -fill '#c9c4b8' -draw 'rectangle 4,7 16,8.6'

# Title bar icons, 40 x 40.
round_icon "$MAIN/icon_home_setting.png" -draw 'circle 20,20 20,10' -fill '#2b2720' -draw 'circle 20,20 20,15.5' \
    -fill "$GOLD" -draw 'rectangle 18.5,7 21.5,12' -draw 'rectangle 18.5,28 21.5,33' \
    -draw 'rectangle 7,18.5 12,21.5' -draw 'rectangle 28,18.5 33,21.5'
round_icon "$MAIN/icon_home_message.png" -draw 'roundrectangle 10,13 30,27 2,2' \
    -fill none -stroke '#2b2720' -strokewidth 1.6 -draw 'polyline 10.5,13.5 20,21 29.5,13.5'
# The same envelope with a red dot: unread system notices.
round_icon "$MAIN/new_email.png" -draw 'roundrectangle 10,13 30,27 2,2' \
    -fill none -stroke '#2b2720' -strokewidth 1.6 -draw 'polyline 10.5,13.5 20,21 29.5,13.5' \
    -fill '#e5322d' -stroke '#2b2720' -strokewidth 1 -draw 'circle 30,10 30,5'
round_icon "$MAIN/icon_home_exchange.png" -draw 'roundrectangle 9,13 31,27 2,2' \
    -fill '#2b2720' -draw 'circle 9,20 9,23' -draw 'circle 31,20 31,23' \
    -draw 'rectangle 16,19.3 24,20.7'
round_icon "$MAIN/draw_1.png" -draw 'roundrectangle 11,18 29,30 1.5,1.5' -draw 'roundrectangle 9.5,14 30.5,18.5 1,1' \
    -fill '#2b2720' -draw 'rectangle 19,14 21,30' \
    -fill none -stroke "$GOLD" -strokewidth 1.6 -draw 'ellipse 16.5,11.5 3.5,2.5 0,360' -draw 'ellipse 23.5,11.5 3.5,2.5 0,360'
round_icon "$MAIN/qdshouye.png" -draw 'roundrectangle 10,12 30,30 2,2' -fill '#2b2720' -draw 'rectangle 11.5,17 28.5,28.5' \
    -fill none -stroke "$GOLD" -strokewidth 2 -draw 'polyline 15,22.5 19,26 25.5,19.5' \
    -stroke none -fill "$GOLD" -draw 'rectangle 14,9 16,14' -draw 'rectangle 24,9 26,14'
round_icon "$MAIN/RW-bt.png" -draw 'roundrectangle 11,9 29,31 2,2' -fill '#2b2720' \
    -draw 'rectangle 15,15 25,16.6' -draw 'rectangle 15,20 25,21.6' -draw 'rectangle 15,25 22,26.6'
round_icon "$MAIN/SC-bt.png" -draw 'roundrectangle 10,15 30,31 2,2' \
    -fill none -stroke "$GOLD" -strokewidth 2 -draw 'arc 15,9 25,21 180,360'
round_icon "$MAIN/zhouqika.png" -draw 'roundrectangle 8,12 32,28 2,2' -fill '#2b2720' -font "$MFONT" -pointsize 12 \
    -gravity center -annotate +0+0 '周'

# Account panel: its background (signed in, 550 x 84; signed out, 294 x 84),
# the avatar, the coin, the free-time plate, the drop-down arrow, the VIP badge.
rounded 550x84 gradient:'#3a3327-#221f19' 'roundrectangle 0,0 549,83 42,42' "$TMP/acct.png"
png "$MAIN/bg_home_data.png" "$TMP/acct.png" \
    -fill none -stroke '#6b5a2a' -strokewidth 1.2 -draw 'roundrectangle 0.6,0.6 548.4,82.4 41,41'
rounded 294x84 gradient:'#3a3327-#221f19' 'roundrectangle 0,0 293,83 42,42' "$TMP/login.png"
png "$MAIN/bg_home_data_n.png" "$TMP/login.png" \
    -fill none -stroke '#6b5a2a' -strokewidth 1.2 -draw 'roundrectangle 0.6,0.6 292.4,82.4 41,41'
png "$MAIN/icon_home_photo.png" -size 84x84 xc:none -fill '#4a453b' -stroke "$GOLD" -strokewidth 2 \
    -draw 'circle 42,42 42,2' -stroke none -fill '#9a907c' -draw 'circle 42,34 42,20' \
    -draw 'path "M 18,70 C 20,52 64,52 66,70 C 58,78 26,78 18,70 Z"'
png "$MAIN/icon_home_money.png" -size 22x22 xc:none -fill "$GOLD" -stroke '#a87a0c' -strokewidth 1 \
    -draw 'circle 11,11 11,1.5' -fill '#a87a0c' -stroke none -font "$MFONT" -pointsize 12 -gravity center \
    -annotate +0+0 '云'
png "$MAIN/home_timebg.png" -size 122x24 xc:none -fill '#2b2720' -stroke '#8a6d1c' -strokewidth 1 \
    -draw 'roundrectangle 0.5,0.5 121.5,23.5 11,11'
png "$MAIN/pull-down.png" -size 13x7 xc:none -fill '#c9c4b8' -draw 'polygon 0,0 13,0 6.5,7'
rounded 61x24 gradient:'#ffe07a-#e0a516' 'roundrectangle 0,0 60,23 11,11' "$TMP/vip.png"
png "$MAIN/bg_vip.png" "$TMP/vip.png" -fill "$DARK" -font DejaVu-Sans-Bold -pointsize 11 -gravity west \
    -annotate +6+0 'VIP'

# Home tiles, 400 x 160: a dark warm plate with the zone's name and a line
# under it; hovered, the rim and the line light up.
tile() {
    local n="$1" title="$2" sub="$3" top="$4"
    for state in n p; do
        local rim='#4a453b' line='#6b5a2a' face="$top-#1d1b17"
        if [ "$state" = p ]; then rim="$GOLD"; line="$GOLD"; fi
        rounded 400x160 "gradient:$face" 'roundrectangle 0,0 399,159 6,6' "$TMP/tile.png"
        png "$MAIN/pic_home_configure${n}_${state}.png" "$TMP/tile.png" \
            -fill none -stroke "$rim" -strokewidth 2 -draw 'roundrectangle 1,1 398,158 5,5' \
            -stroke none -fill '#ffffff10' -draw 'polygon 250,0 330,0 250,160 170,160' \
            -fill "$line" -draw 'rectangle 36,92 96,94' \
            -fill '#f7f3ea' -font "$MFONT" -pointsize 30 -annotate +36+78 "$title" \
            -fill '#aea696' -pointsize 15 -annotate +36+124 "$sub"
    done
}
tile 1 '标准配置区' '办公娱乐 流畅之选' '#3b3424'
tile 2 '专业配置区' '大型游戏 高帧畅玩' '#3d2f1f'
tile 3 '尊享配置区' '顶级显卡 极致体验' '#45361a'
tile 4 '游戏库' '海量游戏 即点即玩' '#2f3526'

# "一键上机", 524 x 100: a gold face with dark words.
rounded 524x100 gradient:'#ffe28a-#f0b21c' 'roundrectangle 0,0 523,99 8,8' "$TMP/use.png"
png "$MAIN/btn_home_Use.png" "$TMP/use.png" \
    -fill none -stroke '#a87a0c' -strokewidth 2 -draw 'roundrectangle 1,1 522,98 7,7' \
    -fill "$DARK" -stroke none -font "$MFONT" -pointsize 34 -gravity center -annotate +0+0 '一键上机'

# While a time package runs the other zones, the game library and "一键上机"
# show greyed copies of their pictures; the zone in use wears a gold corner
# ribbon, 79 x 78, that reads 包时中.
for n in 1 2 3; do
    png "$MAIN/pic_home_configure${n}_disabled.png" "$MAIN/pic_home_configure${n}_n.png" \
        -modulate 70,0 -fill '#1d1b1780' -colorize 30
done
png "$MAIN/pic_home_configure4_disabled.png" "$MAIN/pic_home_configure4_n.png" \
    -modulate 70,0 -fill '#1d1b1780' -colorize 30
png "$MAIN/btn_home_n.png" "$MAIN/btn_home_Use.png" -modulate 70,0 -fill '#1d1b17a0' -colorize 45
convert -size 130x22 xc:"$GOLD" -fill "$DARK" -font "$MFONT" -pointsize 13 -gravity center \
    -annotate +0+0 '包时中' -background none -rotate 45 +repage "$TMP/ribbon.png"
png "$MAIN/pic_time.png" -size 79x78 xc:none "$TMP/ribbon.png" -gravity center -geometry +7-7 -composite

# The signed-out band beside the game library, 446 x 90: an invitation to
# sign in with a gold sheen passing over it.
for i in 0 1 2 3; do
    x=$((60 + i * 110))
    convert -size 446x90 xc:'#26231d' -fill none -stroke '#6b5a2a' -strokewidth 1 \
        -draw 'roundrectangle 0.5,0.5 445.5,89.5 8,8' -stroke none -fill '#ffcf2d22' \
        -draw "polygon $x,0 $((x + 40)),0 $((x - 20)),90 $((x - 60)),90" \
        -fill '#f7f3ea' -font "$MFONT" -pointsize 24 -gravity center -annotate +0-8 '登录后一键回到常用配置' \
        -fill "$GOLD" -pointsize 14 -annotate +0+24 '云端畅玩 即开即用' "$TMP/band_$i.gif"
done
convert -delay 40 -loop 0 "$TMP"/band_*.gif -strip "$MAIN/dongxiao2.gif"

# Inner-page header: the back button and the page titles.
png "$MAIN/back.png" -size 52x27 xc:none -fill none -stroke '#c9c4b8' -strokewidth 2 \
    -draw 'polyline 9,6.5 2.5,13.5 9,20.5' -stroke none -fill '#c9c4b8' -font "$MFONT" -pointsize 15 \
    -annotate +16+19 '返回'
gold_words "$MAIN/zxpzq.png" 110 20 '尊享配置区'
gold_words "$MAIN/configuration_titlefont.png" 110 20 '标准配置区'
gold_words "$MAIN/configuration_titlefont2.png" 110 20 '专业配置区'
gold_words "$MAIN/Recharge_titlefont.png" 43 20 '充值'
gold_words "$MAIN/yxk.png" 66 20 '游戏库'
gold_words "$MAIN/Recharge_zhouqika.png" 66 20 '周期卡'

# Feature cards, 400 x 314: dark plates with a tint of their own.
card_plate() {
    rounded 400x314 "gradient:$2-#1d1b17" 'roundrectangle 0,0 399,313 8,8' "$TMP/cardplate.png"
    png "$1" "$TMP/cardplate.png" -fill none -stroke '#4a4334' -strokewidth 1.5 \
        -draw 'roundrectangle 0.75,0.75 398.25,312.25 7,7'
}
card_plate "$MAIN/bg_vip2.png" '#3a3120'
card_plate "$MAIN/bg_clockin.png" '#2f3324'
card_plate "$MAIN/bg_invitation.png" '#3a2a22'
png "$MAIN/VIP.png" -size 43x16 xc:none -fill "$GOLD" -font DejaVu-Sans-Bold -pointsize 14 -gravity center \
    -annotate +0+0 'VIP'
gold_words "$MAIN/daka_title.png" 87 20 '每日打卡'
gold_words "$MAIN/yaoqing_title.png" 87 20 '邀请好友'
png "$MAIN/icon_therules.png" -size 71x40 xc:none -fill '#2b2720' -stroke '#6b5a2a' -strokewidth 1 \
    -draw 'roundrectangle 8.5,9.5 70,30.5 10,10' -stroke none -fill '#cfc6b3' -font "$MFONT" -pointsize 13 \
    -gravity center -annotate +4+0 '规则'
round_icon "$MAIN/icon_1vip.png" -font DejaVu-Sans-Bold -pointsize 11 -gravity center -annotate +0+0 'VIP'
round_icon "$MAIN/icon_2discount.png" -font "$MFONT" -pointsize 16 -gravity center -annotate +0+0 '折'
round_icon "$MAIN/icon_3level.png" -draw 'rectangle 11,23 15,29' -draw 'rectangle 18,18 22,29' -draw 'rectangle 25,12 29,29'
round_icon "$MAIN/icon_clock_in.png" -draw 'circle 20,20 20,9' -fill '#2b2720' -draw 'circle 20,20 20,11.5' \
    -fill "$GOLD" -draw 'rectangle 19,13.5 21,21' -draw 'rectangle 19,19 25,21'
round_icon "$MAIN/icon_home_free_2.png" -font "$MFONT" -pointsize 16 -gravity center -annotate +0+0 '时'
round_icon "$MAIN/icon_home_free_gift.png" -font "$MFONT" -pointsize 16 -gravity center -annotate +0+0 '赠'
round_icon "$MAIN/icon_invitation3.png" -font "$MFONT" -pointsize 16 -gravity center -annotate +0+0 '码'
round_icon "$MAIN/icon_invitation.png" -draw 'circle 16,16 16,11' -draw 'path "M 8,30 C 8,21 24,21 24,30 Z"' \
    -draw 'rectangle 26,17 32,19' -draw 'rectangle 28,14 30,22'

# Pictures of the window's set-up: free-time and card-time icons, the
# favourite stars, the badges and the payment and billing choices.
png "$MAIN/icon_home_free.png" -size 22x22 xc:none -fill none -stroke "$GOLD" -strokewidth 1.8 \
    -draw 'circle 11,11 11,2' -draw 'polyline 11,5.5 11,11 15,13'
png "$MAIN/layer1012.png" -size 29x30 xc:none -fill "$GOLD" -draw 'roundrectangle 1,6 28,24 3,3' \
    -fill '#2b2720' -draw 'rectangle 1,10 28,13' -draw 'rectangle 5,18 13,20'
png "$MAIN/xingxing.png" -size 15x15 xc:none -fill "$GOLD" \
    -draw 'polygon 7.5,0.5 9.5,5.3 14.5,5.6 10.6,8.8 11.9,13.8 7.5,11 3.1,13.8 4.4,8.8 0.5,5.6 5.5,5.3'
png "$MAIN/xingxing2.png" -size 15x15 xc:none -fill none -stroke '#aea696' -strokewidth 1.2 \
    -draw 'polygon 7.5,1 9.4,5.6 14,5.9 10.4,8.9 11.6,13.4 7.5,10.8 3.4,13.4 4.6,8.9 1,5.9 5.6,5.6'
png "$MAIN/xinrenshouchong.png" -size 69x15 xc:none -fill '#e8452c' -draw 'roundrectangle 0,0 68,14 7,7' \
    -fill '#ffffff' -font "$MFONT" -pointsize 11 -gravity center -annotate +0+0 '新人首充'
png "$MAIN/shouyueshouchong.png" -size 69x15 xc:none -fill '#f0a21e' -draw 'roundrectangle 0,0 68,14 7,7' \
    -fill '#2b1d05' -font "$MFONT" -pointsize 11 -gravity center -annotate +0+0 '首月首充'
png "$MAIN/icon_hot.png" -size 43x15 xc:none -fill '#ff6a1a' -draw 'roundrectangle 0,0 42,14 7,7' \
    -fill '#ffffff' -font DejaVu-Sans-Bold -pointsize 10 -gravity center -annotate +0+0 'HOT'
png "$MAIN/icon_new.png" -size 248x52 xc:none -fill '#191404' -stroke '#554f44' -strokewidth 1.5 \
    -draw 'roundrectangle 0.75,0.75 247.25,51.25 4,4'

# Payment marks, 34 x 34, for the payment choices: WeChat Pay as two white
# speech bubbles on a green tile, Alipay as a white "支" on a blue tile. Drawn
# four times larger and scaled down, for smooth edges.
png "$TMP/mark_wxpay.png" -size 136x136 xc:none -stroke none \
    -fill '#07c160' -draw 'roundrectangle 0,0 135,135 30,30' \
    -fill white -draw 'ellipse 56,58 38,31 0,360' -draw 'polygon 30,78 24,102 52,86' \
    -fill '#07c160' -draw 'circle 43,50 43,56' -draw 'circle 69,50 69,56' \
    -fill '#07c160' -draw 'ellipse 87,84 36,29 0,360' \
    -fill white -draw 'ellipse 87,84 31,25 0,360' -draw 'polygon 104,100 114,120 90,106' \
    -fill '#07c160' -draw 'circle 76,79 76,84' -draw 'circle 98,79 98,84' -resize 34x34
png "$TMP/mark_alipay.png" -size 136x136 xc:none -stroke none \
    -fill '#1677ff' -draw 'roundrectangle 0,0 135,135 30,30' \
    -fill white -font "$MFONT" -pointsize 104 -gravity center -annotate +0+0 '支' -resize 34x34

# choice FILE W H WORDS MARK_COLOUR CHOSEN [MARK]: a payment or billing
# choice with a coloured disc, or the picture MARK, before its words; chosen
# ones get a gold rim and a ticked corner.
choice() {
    local file="$1" w="$2" h="$3" words="$4" mark="$5" chosen="$6" picture="${7:-}"
    local rim='#4a453b' fill='#211e18'
    if [ "$chosen" = yes ]; then rim="$GOLD"; fill='#2e2817'; fi
    png "$file" -size "${w}x${h}" xc:none -fill "$fill" -stroke "$rim" -strokewidth 1.5 \
        -draw "roundrectangle 0.75,0.75 $((w - 1)).25,$((h - 1)).25 4,4" \
        -stroke none -fill "$mark" -draw "circle $((h / 2 + 4)),$((h / 2)) $((h / 2 + 4)),$((h / 2 - h / 4))" \
        -fill '#f7f3ea' -font "$MFONT" -pointsize $((h > 50 ? 20 : h * 2 / 5)) -gravity west \
        -annotate +$((h + 6))+0 "$words"
    if [ -n "$picture" ]; then
        convert "$file" "$picture" -gravity northwest -geometry +$((h / 2 + 4 - 17))+$((h / 2 - 17)) -composite \
            -strip -define png:exclude-chunks=date,time "PNG32:$file"
    fi
    if [ "$chosen" = yes ]; then
        convert "$file" -fill "$GOLD" -draw "polygon $((w - 22)),$((h - 1)) $((w - 1)),$((h - 1)) $((w - 1)),$((h - 22))" \
            -fill none -stroke "$DARK" -strokewidth 1.6 \
            -draw "polyline $((w - 11)),$((h - 7)) $((w - 8)),$((h - 4)) $((w - 3)),$((h - 11))" \
            -strip -define png:exclude-chunks=date,time "PNG32:$file"
    fi
}
choice "$MAIN/w1.png" 165 65 '微信支付' none no "$TMP/mark_wxpay.png"
choice "$MAIN/w2.png" 165 65 '微信支付' none yes "$TMP/mark_wxpay.png"
choice "$MAIN/z2.png" 165 65 '支付宝' none no "$TMP/mark_alipay.png"
choice "$MAIN/z1.png" 165 65 '支付宝' none yes "$TMP/mark_alipay.png"
choice "$MAIN/pt_jf_1.png" 140 34 '普通计费' "$GOLD" no
choice "$MAIN/pt_jf_2.png" 140 34 '普通计费' "$GOLD" yes
choice "$MAIN/bs_jf_3.png" 140 34 '包时计费' "$GOLD" no
choice "$MAIN/bs_jf_2.png" 140 34 '包时计费' "$GOLD" yes

# Game library loading picture, 100 x 100: a gold arc turning in eight steps.
for i in 0 1 2 3 4 5 6 7; do
    a=$((i * 45))
    convert -size 100x100 xc:none -fill none -stroke '#3a362b' -strokewidth 8 -draw 'circle 50,50 50,22' \
        -stroke "$GOLD" -draw "arc 22,22 78,78 $a,$((a + 100))" "$TMP/spin_$i.gif"
done
convert -delay 10 -loop 0 -dispose background "$TMP"/spin_*.gif -strip "$MAIN/loading.gif"

# Controls of the inner pages the window reaches: refresh, the combo arrow,
# the go-online and pay faces, search, the month card and the search frame.
png "$MAIN/shuaxin.png" -size 84x34 xc:none -fill '#191404' -stroke '#554f44' -strokewidth 1 \
    -draw 'roundrectangle 0.5,0.5 83.5,33.5 3,3' -fill none -stroke "$GOLD" -strokewidth 1.6 \
    -draw 'arc 14,10 28,24 30,320' -stroke none -fill "$GOLD" -draw 'polygon 26,9 30,15 24,15' \
    -fill '#f7f3ea' -font "$MFONT" -pointsize 14 -annotate +36+22 '刷新'
png "$MAIN/sanjiao.png" -size 10x6 xc:none -fill '#c9c4b8' -draw 'polygon 0,0 10,0 5,6'
rounded 524x100 gradient:'#ffe28a-#f0b21c' 'roundrectangle 0,0 523,99 8,8' "$TMP/sj.png"
png "$MAIN/btn_sj.png" "$TMP/sj.png" \
    -fill none -stroke '#a87a0c' -strokewidth 2 -draw 'roundrectangle 1,1 522,98 7,7' \
    -fill "$DARK" -stroke none -font "$MFONT" -pointsize 34 -gravity center -annotate +0+0 '立即上机'
rounded 330x50 gradient:'#4a3c17-#1d1708' 'roundrectangle 0,0 329,49 5,5' "$TMP/topup.png"
png "$MAIN/btn_top-up.png" "$TMP/topup.png" \
    -fill none -stroke '#ffa800' -strokewidth 1.5 -draw 'roundrectangle 1,1 328,48 4,4'
png "$MAIN/icon_search.png" -size 27x27 xc:none -fill none -stroke '#c9c4b8' -strokewidth 2 \
    -draw 'circle 11.5,11.5 11.5,5' -draw 'line 16.5,16.5 22,22'
rounded 278x185 gradient:'#ffd76a-#e08a12' 'roundrectangle 0,0 277,184 12,12' "$TMP/yueka.png"
png "$MAIN/shi-yueka.png" "$TMP/yueka.png" \
    -fill '#ffffff30' -draw 'circle 240,30 300,30' \
    -fill "$DARK" -font "$MFONT" -pointsize 34 -annotate +26+70 '月卡' \
    -pointsize 16 -annotate +28+110 '30天每日签到领云币' \
    -fill '#ffffff' -pointsize 22 -annotate +28+160 '¥30'
png "$MAIN/25741.png" -size 250x28 xc:none -fill '#191404' -stroke '#554f44' -strokewidth 1 \
    -draw 'roundrectangle 0.5,0.5 249.5,27.5 13,13'

# ---- main window: period cards, game library and game detail ----
# The month card's notice mark and the no-such-game picture (the balance icon
# and the contact codes are drawn with the top-up and detail pages' pictures).

# Notice mark, 13 x 13: a grey ring with an exclamation mark.
png "$MAIN/shi-gantanhao.png" -size 13x13 xc:none -fill none -stroke '#b9b6af' -strokewidth 1.2 \
    -draw 'circle 6.5,6.5 6.5,1' -stroke none -fill '#b9b6af' \
    -draw 'rectangle 6,3 7,7.5' -draw 'rectangle 6,9 7,10'

# No such game, 222 x 222: an empty game pad in a dim circle with a question mark.
png "$MAIN/Fanded.png" -size 222x222 xc:none -fill '#2e2c27' -stroke '#4a453b' -strokewidth 2 \
    -draw 'circle 111,111 111,8' -fill '#3d3a34' -stroke '#6b6455' -strokewidth 2 \
    -draw 'roundrectangle 46,92 176,152 28,28' -stroke none -fill '#8a8273' \
    -draw 'rectangle 66,117 86,125' -draw 'rectangle 72,111 80,131' \
    -draw 'circle 146,114 146,109' -draw 'circle 158,126 158,121' \
    -fill "$GOLD" -font "$MFONT" -pointsize 44 -gravity center -annotate +0-52 '?'

# ---- main window: home, header, configuration detail and top-up ----
# The pictures of the configuration detail page (its three panels and the
# contact band) and of the top-up page's payment panel.

# panel_icon FILE W H DRAW...: a dark disc with a gold rim filling the
# picture, and a gold glyph drawn over it.
panel_icon() {
    local file="$1" w="$2" h="$3"; shift 3
    local cx=$((w / 2)) cy=$((h / 2)) r=$((h / 2 - 2))
    png "$file" -size "${w}x${h}" xc:none -fill '#2b2720' -stroke '#8a6d1c' -strokewidth 1.5 \
        -draw "circle $cx,$cy $cx,$((cy - r))" -fill "$GOLD" -stroke none "$@"
}

# Hardware panel, 68 x 67: processor, memory, graphics card.
panel_icon "$MAIN/icon_1.png" 68 67 -draw 'roundrectangle 22,21 46,45 3,3' -fill '#2b2720' \
    -draw 'rectangle 27,26 41,40' -fill "$GOLD" -draw 'rectangle 30,29 38,37' \
    -draw 'rectangle 25,16 27,21' -draw 'rectangle 33,16 35,21' -draw 'rectangle 41,16 43,21' \
    -draw 'rectangle 25,45 27,50' -draw 'rectangle 33,45 35,50' -draw 'rectangle 41,45 43,50' \
    -draw 'rectangle 17,24 22,26' -draw 'rectangle 17,32 22,34' -draw 'rectangle 17,40 22,42' \
    -draw 'rectangle 46,24 51,26' -draw 'rectangle 46,32 51,34' -draw 'rectangle 46,40 51,42'
panel_icon "$MAIN/icon_2.png" 68 67 -draw 'roundrectangle 14,24 54,40 2,2' -fill '#2b2720' \
    -draw 'rectangle 18,28 24,35' -draw 'rectangle 27,28 33,35' -draw 'rectangle 36,28 42,35' \
    -draw 'rectangle 45,28 50,35' -fill "$GOLD" -draw 'rectangle 16,40 52,44' -fill '#2b2720' \
    -draw 'rectangle 33,40 35,44'
panel_icon "$MAIN/icon_3.png" 68 67 -draw 'roundrectangle 13,22 55,43 3,3' -fill '#2b2720' \
    -draw 'circle 26,32.5 26,25' -draw 'circle 42,32.5 42,25' -fill "$GOLD" \
    -draw 'circle 26,32.5 26,29.5' -draw 'circle 42,32.5 42,29.5' -draw 'rectangle 17,43 33,47'

# Price panel, 68 x 67: price tag, balance coin, time period.
panel_icon "$MAIN/icon_4.png" 68 67 -draw 'polygon 17,20 37,20 52,35 37,50 17,50' -fill '#2b2720' \
    -draw 'circle 24,27 24,24' -font "$MFONT" -pointsize 16 -gravity center -annotate +3+2 '¥'
panel_icon "$MAIN/icon_5.png" 68 67 -draw 'circle 34,33 34,15' -fill '#2b2720' -draw 'circle 34,33 34,18' \
    -fill "$GOLD" -font "$MFONT" -pointsize 18 -gravity center -annotate +0+0 '余'
panel_icon "$MAIN/icon_6.png" 68 67 -fill none -stroke "$GOLD" -strokewidth 3 -draw 'circle 34,33 34,16' \
    -draw 'polyline 34,22 34,33 42,38'

# Network panel, 67 x 65: the node, the latency, the queue state.
panel_icon "$MAIN/net_icon1.png" 67 65 -fill none -stroke "$GOLD" -strokewidth 2.2 \
    -draw 'circle 33,32 33,15' -draw 'ellipse 33,32 7,17 0,360' -draw 'line 16,32 50,32' \
    -draw 'line 19,23 47,23' -draw 'line 19,41 47,41'
panel_icon "$MAIN/net_icon2.png" 67 65 -draw 'rectangle 18,38 23,46' -draw 'rectangle 27,31 32,46' \
    -draw 'rectangle 36,24 41,46' -draw 'rectangle 45,17 50,46'
panel_icon "$MAIN/net_icon3.png" 67 65 -fill none -stroke "$GOLD" -strokewidth 2.6 \
    -draw 'polyline 13,33 24,33 29,22 36,44 41,28 45,33 54,33'

# Contact band: two square codes, 121 x 121 (the QQ group's is a JPEG), with
# their small captions' icons. The codes are a drawing, not a scannable link.
code_picture() {
    local out="$1" seed="$2" word="$3" draw
    # A generator of its own (Park and Miller's, exact in any awk's numbers):
    # rand() differs between awks, and a rerun must give the same picture.
    draw=$(awk -v seed="$seed" '
    function next_bit() { state = (state * 16807) % 2147483647; return state < 1073741824 }
    BEGIN {
        state = seed; n = 25; s = 4; o = 10
        for (i = 0; i < 8; i++) next_bit()
        for (y = 0; y < n; y++) for (x = 0; x < n; x++) {
            corner = (x < 8 && y < 8) || (x >= n - 8 && y < 8) || (x < 8 && y >= n - 8)
            if (!corner && next_bit())
                printf "rectangle %d,%d %d,%d ", o + x * s, o + y * s, o + x * s + s - 1, o + y * s + s - 1
        }
    }')
    convert -size 121x121 xc:'#f7f3ea' -fill "$DARK" -draw "$draw" \
        -draw 'rectangle 10,10 37,37' -draw 'rectangle 82,10 109,37' -draw 'rectangle 10,82 37,109' \
        -fill '#f7f3ea' -draw 'rectangle 14,14 33,33' -draw 'rectangle 86,14 105,33' -draw 'rectangle 14,86 33,105' \
        -fill "$DARK" -draw 'rectangle 18,18 29,29' -draw 'rectangle 90,18 101,29' -draw 'rectangle 18,90 29,101' \
        -fill "$GOLD" -stroke "$DARK" -strokewidth 2 -draw 'roundrectangle 46,46 74,74 4,4' -stroke none \
        -fill "$DARK" -font "$MFONT" -pointsize 14 -gravity center -annotate +0+0 "$word" \
        -strip "$out"
}
code_picture "$TMP/qq_6.png" 6 '群'
convert "$TMP/qq_6.png" -quality 92 -sampling-factor 1x1 -strip "$MAIN/qq_6.jpg"
code_picture "$TMP/QR_qq.png" 9 '客服'
png "$MAIN/QR_qq.png" "$TMP/QR_qq.png"
png "$MAIN/icon_qq1.png" -size 23x24 xc:none -fill "$GOLD" -draw 'circle 11.5,12 11.5,1.5' \
    -fill "$DARK" -font DejaVu-Sans-Bold -pointsize 13 -gravity center -annotate +0+0 'Q'
png "$MAIN/icon_wx1.png" -size 30x24 xc:none -fill "$GOLD" -draw 'ellipse 11,10 10,8 0,360' \
    -draw 'polygon 5,15 4,21 10,17' -fill '#c9c4b8' -stroke '#1d1b17' -strokewidth 1 \
    -draw 'ellipse 20,15 9,7 0,360' -stroke none -draw 'polygon 25,19 27,23 21,21' \
    -fill "$DARK" -draw 'circle 8,8 8,9.3' -draw 'circle 14,8 14,9.3' \
    -draw 'circle 17,14 17,15' -draw 'circle 23,14 23,15'

# Behind the recommendation line, 330 x 30: a dark plate whose gold edge
# fades out towards both ends.
convert -size 1x165 gradient:'#ffcf2d00-#ffcf2dcc' -rotate -90 "$TMP/edge_l.png"
convert "$TMP/edge_l.png" \( "$TMP/edge_l.png" -flop \) +append "$TMP/edge_line.png"
rounded 330x30 gradient:'#2e2a22-#1d1b17' 'roundrectangle 0,0 329,29 15,15' "$TMP/sjbg.png"
png "$MAIN/btn_sjbg.png" "$TMP/sjbg.png" "$TMP/edge_line.png" -geometry +0+0 -composite \
    "$TMP/edge_line.png" -geometry +0+29 -composite

# Balance icon of the payment panel, 36 x 36: a gold coin.
png "$MAIN/Recharge_ye.png" -size 36x36 xc:none -fill "$GOLD" -stroke '#a87a0c' -strokewidth 1.5 \
    -draw 'circle 18,18 18,2' -fill '#a87a0c' -stroke none -font "$MFONT" -pointsize 18 -gravity center \
    -annotate +0+0 '余'

# ---- phone log-in window and account badge ----
LOGIN="$RES/login/ui"
mkdir -p "$LOGIN"

# Field icons in light grey: a phone (15 x 22), a shield (26 x 22), a chat
# bubble with dots for the SMS code (19 x 22).
png "$LOGIN/icon_login_phone.png" -size 15x22 xc:none -fill none -stroke '#c9c4b8' -strokewidth 1.5 \
    -draw 'roundrectangle 1.5,1.5 13.5,20.5 2.5,2.5' -stroke none -fill '#c9c4b8' \
    -draw 'rectangle 5,3 10,3.8' -draw 'circle 7.5,17.5 7.5,18.6'
png "$LOGIN/icon_login_securitycode.png" -size 26x22 xc:none -fill none -stroke '#c9c4b8' -strokewidth 1.5 \
    -draw 'polygon 13,1.5 22,4.5 22,11 13,20.5 4,11 4,4.5' \
    -draw 'polyline 8.5,11 12,14.5 18,7.5'
png "$LOGIN/icon_4xxx.png" -size 19x22 xc:none -fill none -stroke '#c9c4b8' -strokewidth 1.5 \
    -draw 'roundrectangle 1.5,3.5 17.5,15.5 3,3' -draw 'polyline 5,15.5 4,20 9,15.5' -stroke none \
    -fill '#c9c4b8' -draw 'circle 5.5,9.5 5.5,10.6' -draw 'circle 9.5,9.5 9.5,10.6' -draw 'circle 13.5,9.5 13.5,10.6'

# The other log-in ways, 80 x 80 round marks on a dark disc with a gold rim.
# The names are crossed on purpose: icon_login_qq.png carries the WeChat mark
# and icon_login_wechat.png the QQ mark, as the form pairs them.
round_mark() {
    convert -size 80x80 xc:none -fill '#2a2620' -stroke "$GOLD" -strokewidth 2 -draw 'circle 40,40 40,3' "$1"
}
round_mark "$TMP/mark_wx.png"
png "$LOGIN/icon_login_qq.png" "$TMP/mark_wx.png" -fill "$GOLD" -stroke none \
    -draw 'ellipse 34,36 17,14 0,360' -draw 'polygon 24,45 21,54 31,48' \
    -fill '#c9c4b8' -stroke '#2a2620' -strokewidth 1.5 -draw 'ellipse 48,46 14,11 0,360' \
    -stroke none -draw 'polygon 55,52 58,59 50,55' \
    -fill "$DARK" -draw 'circle 28,32 28,34' -draw 'circle 40,32 40,34' \
    -draw 'circle 43,44 43,45.6' -draw 'circle 53,44 53,45.6'
round_mark "$TMP/mark_qq.png"
png "$LOGIN/icon_login_wechat.png" "$TMP/mark_qq.png" -fill "$GOLD" -stroke none \
    -draw 'ellipse 40,36 14,17 0,360' -draw 'ellipse 40,56 19,6 0,360' \
    -fill "$DARK" -draw 'ellipse 34,31 2.5,3.5 0,360' -draw 'ellipse 46,31 2.5,3.5 0,360' \
    -fill '#e25b45' -draw 'roundrectangle 27,42 53,47 2,2'

# Three-step progress strips, 241 x 13: dots on a rule, the steps up to the
# current one in gold (b2: binding, b3: done).
steps() {
    local out="$1" upto="$2" i x fill
    local args=(-size 241x13 xc:none -fill '#554f44' -draw 'rectangle 6,5 234,7'
        -fill "$GOLD" -draw "rectangle 6,5 $((6 + (upto - 1) * 114)),7")
    for i in 0 1 2; do
        x=$((6 + i * 114))
        if [ "$i" -lt "$upto" ]; then fill="$GOLD"; else fill='#554f44'; fi
        args+=(-fill "$fill" -draw "circle $x,6 $x,1")
    done
    png "$out" "${args[@]}"
}
steps "$LOGIN/b2.png" 2
steps "$LOGIN/b3.png" 3

# Success mark of the last page, 156 x 138: a gold check on a dark disc in a
# gold ring with a soft glow.
png "$LOGIN/login_success.png" -size 156x138 xc:none \
    \( -size 156x138 xc:none -fill '#ffcf2d50' -draw 'circle 78,69 78,16' -blur 0x5 \) -composite \
    -fill '#2a2620' -stroke "$GOLD" -strokewidth 4 -draw 'circle 78,69 78,20' \
    -fill none -stroke '#6b5a2a' -strokewidth 1.5 -draw 'circle 78,69 78,28' \
    -stroke "$GOLD" -strokewidth 9 \
    -draw 'stroke-linecap round stroke-linejoin round polyline 57,70 72,85 100,55'

# Countdown badge, 38 x 38: a gold ring around a dark disc.
png "$LOGIN/login_countdown.png" -size 38x38 xc:none -fill '#2a2620' -stroke "$GOLD" -strokewidth 2 \
    -draw 'circle 19,19 19,2'

# VIP badge of a level-0 user, 61 x 24: the VIP plate in muted grey.
rounded 61x24 gradient:'#8a867e-#5a564e' 'roundrectangle 0,0 60,23 11,11' "$TMP/vip0.png"
png "$LOGIN/VIP0.png" "$TMP/vip0.png" -fill '#e6e1d6' -font DejaVu-Sans-Bold -pointsize 11 \
    -gravity center -annotate +0+0 'VIP'
# ---- window chrome and web log-in windows ----

# Main window background, stretched over the whole window of 1280 x 830: the
# dark panel colour, a little warmer at the top, with a faint gold hairline.
# Every row is one colour, so one column stretched gives the same window; at
# its full width the picture held 4 MB for the life of the window.
png "$MAIN/bg_body.png" -size 1x830 gradient:'#26231d-#161411' \
    -fill '#ffcf2d30' -stroke none -draw 'rectangle 0,0 0,0'

WEB="$RES/weblogin/ui"
mkdir -p "$WEB"
# Web log-in steps, 241 x 13: the phone window's strip at its first step.
steps "$WEB/b1.png" 1

# ---- update dialogs ----

UPDATE="$RES/update/ui"
mkdir -p "$UPDATE"
# Product icon, 97 x 97: a gold cloud over a play mark on a dark rounded tile
# with a gold rim, shown while the update downloads.
rounded 97x97 gradient:'#3a321f-#1a1712' 'roundrectangle 0,0 96,96 20,20' "$TMP/update_tile.png"
png "$UPDATE/update_icon.png" "$TMP/update_tile.png" \
    -fill none -stroke '#ffcf2d' -strokewidth 2 -draw 'roundrectangle 1.5,1.5 95.5,95.5 19,19' \
    -stroke none -fill '#ffcf2d' \
    -draw 'circle 36,50 36,36' -draw 'circle 54,42 54,24' -draw 'circle 68,54 68,42' \
    -draw 'roundrectangle 22,50 80,66 8,8' \
    -fill '#1d1b17' -draw 'polygon 46,42 46,62 62,52'
# "立即更新" button, 142 x 40: the gold button face with its caption.
rounded 142x40 gradient:'#ffe07a-#e0a818' 'roundrectangle 0,0 141,39 6,6' "$TMP/update_btn.png"
png "$UPDATE/update_btngx.png" "$TMP/update_btn.png" \
    -fill none -stroke '#a87a0c' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 141.5,39.5 6,6' \
    -stroke '#ffffff66' -draw 'line 6,2.5 135,2.5' \
    -stroke none -fill '#2a2110' -font "$FONT" -pointsize 17 -gravity center -annotate +0+0 '立即更新'

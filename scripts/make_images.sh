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

# Radio indicators, 26 x 26: a yellow ring, and the same ring with a filled centre.
png "$NOTICE/icon_n.png" -size 26x26 xc:none \
    -fill none -stroke '#ffcf2d' -strokewidth 2 -draw 'circle 13,13 13,3'
png "$NOTICE/icon_p.png" -size 26x26 xc:none \
    -fill none -stroke '#ffcf2d' -strokewidth 2 -draw 'circle 13,13 13,3' \
    -stroke none -fill '#ffcf2d' -draw 'circle 13,13 13,7.5'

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

# Sign-in result, 401 x 229: golden rays behind a gold coin with a cloud, and
# a red ribbon under it; the title and message sit on a dark plate below.
png "$NOTICE/Qdaobj.png" -size 401x229 xc:none \
    -fill '#ffcf2d26' -stroke none \
    -draw 'polygon 200,60 120,0 150,0' -draw 'polygon 200,60 250,0 280,0' \
    -draw 'polygon 200,60 60,14 70,39' -draw 'polygon 200,60 340,14 330,39' \
    -draw 'polygon 200,60 40,80 45,100' -draw 'polygon 200,60 360,80 355,100' \
    -fill '#2b2417e8' -stroke '#c99a2e' -strokewidth 1.5 -draw 'roundrectangle 1,128 399,227 14,14' \
    -stroke none -fill '#c58a12' -draw 'circle 200,58 200,4' \
    -fill '#ffd84a' -draw 'circle 200,58 200,9' \
    -fill none -stroke '#e0a21a' -strokewidth 3 -draw 'circle 200,58 200,17' \
    -stroke none -fill '#fff6d0' \
    -draw 'circle 186,62 186,51' -draw 'circle 204,54 204,39' -draw 'circle 219,64 219,54' \
    -draw 'roundrectangle 172,60 232,74 7,7' \
    -fill '#8e1f17' -draw 'polygon 96,106 132,100 132,132 96,138 108,122' \
    -draw 'polygon 305,106 269,100 269,132 305,138 293,122' \
    -fill '#d63a25' -draw 'roundrectangle 124,96 277,126 5,5' \
    -fill '#ffe9a0' -font "$FONT" -pointsize 16 -gravity north -annotate +0+100 '每日签到'

# Sign-in result button, 200 x 50: an orange rounded face with its caption.
rounded 200x50 gradient:'#ffc14d-#ff9500' 'roundrectangle 0,0 199,49 24,24' "$TMP/qbtn.png"
png "$NOTICE/QdaoBtn.png" "$TMP/qbtn.png" \
    -fill none -stroke '#ffffff55' -strokewidth 1 -draw 'line 24,2.5 176,2.5' \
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

# Radio indicators, 26 x 26: a grey ring when off, a gold ring with a gold dot when on.
png "$OPT/icon_n.png" -size 26x26 xc:none \
    -fill '#1d1b17' -stroke '#8a8170' -strokewidth 1.5 -draw 'circle 13,13 13,2.5'
png "$OPT/icon_p.png" -size 26x26 xc:none \
    -fill '#1d1b17' -stroke '#ffcf2d' -strokewidth 1.5 -draw 'circle 13,13 13,2.5' \
    -fill '#ffcf2d' -stroke none -draw 'circle 13,13 13,7.5'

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

# First-level menu tab when chosen, 180 x 80: a gold plate with a lighter top edge.
rounded 180x80 gradient:'#ffe28a-#f0b21c' 'roundrectangle 0,0 179,79 8,8' "$TMP/tab.png"
png "$OPT/btn_press.png" "$TMP/tab.png" \
    -fill none -stroke '#c98a0e' -strokewidth 1 -draw 'roundrectangle 0.5,0.5 179.5,79.5 8,8' \
    -stroke '#fff3c4' -draw 'line 8,2.5 171,2.5'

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

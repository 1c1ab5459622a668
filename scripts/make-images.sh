#!/usr/bin/env bash
# Draws the pictures of the stationery and the marks of the test page into Images/ with
# ImageMagick's convert: each sheet with its rows and columns of labels, in the sheet's
# orientation (A4 upright, DL on its side), a large version for the page set-up and a small
# one (name ending in "C") for the printer set-up wizard, plus the tick and the cross.
set -euo pipefail
cd "$(dirname "$0")/.."
out=Images
mkdir -p "$out"

# sheet FILE WIDTH HEIGHT ROWS COLS: a white sheet with a shadow, and its labels as cream
# boxes with a line of "text" in each.
sheet() {
  local file=$1 width=$2 height=$3 rows=$4 cols=$5
  local shadow=2 margin gap
  margin=$(( width > height ? height / 12 : width / 12 ))
  ((margin < 2)) && margin=2
  gap=$(( margin / 3 ))
  ((gap < 1)) && gap=1
  local sw=$((width - shadow - 1)) sh=$((height - shadow - 1))
  local draw="fill #9a9a9a rectangle $shadow,$shadow $((width - 1)),$((height - 1)) "
  draw+="fill white stroke #606060 rectangle 0,0 $sw,$sh "
  # Thin outlines would swamp the small pictures: they get a lighter one.
  local outline='#4a4a4a'
  ((width < 100)) && outline='#8c8c8c'
  local inner_w=$((sw - 2 * margin)) inner_h=$((sh - 2 * margin))
  local r c x0 y0 x1 y1 ty tx1
  for ((r = 0; r < rows; r++)); do
    for ((c = 0; c < cols; c++)); do
      x0=$((margin + (inner_w + gap) * c / cols))
      x1=$((margin + (inner_w + gap) * (c + 1) / cols - gap))
      y0=$((margin + (inner_h + gap) * r / rows))
      y1=$((margin + (inner_h + gap) * (r + 1) / rows - gap))
      draw+="fill #fff1c4 stroke $outline rectangle $x0,$y0 $x1,$y1 "
      # A line of text, when the label is large enough to show one.
      if ((x1 - x0 >= 8 && y1 - y0 >= 5)); then
        ty=$(((y0 + y1) / 2))
        tx1=$((x0 + (x1 - x0) * 3 / 5))
        draw+="stroke #1f3f8f line $((x0 + 2)),$ty $tx1,$ty "
      fi
    done
  done
  convert -size "${width}x${height}" xc:white -strokewidth 1 -draw "$draw" +dither -colors 64 "$out/$file"
}

# A4 upright: 210 x 297 mm.
sheet A4_alpha.gif 127 180 8 3
sheet A4_num.gif 127 180 8 6
sheet A4_alpha_New.gif 127 180 9 3
sheet A4_num_new.gif 127 180 9 6
sheet A4_alphaC.gif 57 80 8 3
sheet A4_numC.gif 57 80 8 6
sheet A4_alpha_newC.gif 57 80 9 3
sheet A4_num_newC.gif 57 80 9 6

# DL on its side: 210 x 99 mm.
sheet DL1a_num.gif 160 76 3 7
sheet DL1a_alpha.gif 160 76 3 4
sheet dl1a_numC.gif 80 38 3 7
sheet dl1a_alphaC.gif 80 38 3 4

# The marks of the test page.
convert -size 32x32 xc:white -fill none -stroke '#1c8c2c' -strokewidth 5 \
  -draw "stroke-linecap round stroke-linejoin round polyline 5,17 13,25 27,7" +dither -colors 16 "$out/tickk2.gif"
convert -size 32x32 xc:white -fill none -stroke '#c81e1e' -strokewidth 5 \
  -draw "stroke-linecap round line 7,7 25,25 line 25,7 7,25" +dither -colors 16 "$out/cross2.gif"

echo "Pictures written to $out/"

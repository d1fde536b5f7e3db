#!/usr/bin/env bash
# Draws ZUNO's pictures and icon: the main window's emblem, the About
# picture, the 16-colour Windows icon and the desktop PNGs.
#   make-assets.sh                        every committed asset
#   make-assets.sh --about VERSION FILE   only the About picture, for VERSION
# The build uses the second form, so the About window shows the version in
# CMakeLists.txt; the committed about.bmp is the same drawing for it.
# Needs ImageMagick 6 (convert), Python 3 and the DejaVu Sans fonts.
# Every step is deterministic, so a second run gives the same bytes.
set -euo pipefail

about_only=
if [[ ${1:-} == --about ]]; then
  [[ $# -eq 3 ]] || { echo "usage: make-assets.sh [--about VERSION FILE]" >&2; exit 64; }
  # ImageMagick reads % and \ in drawn text as escapes.
  [[ $2 =~ ^[0-9A-Za-z.+~-]+$ ]] || { echo "make-assets: odd version '$2'" >&2; exit 64; }
  about_only=1 version=$2 about_out=$(realpath -m "$3")
fi
cd "$(dirname "$0")"
if [[ -z $about_only ]]; then
  version=$(sed -n 's/^project(zuno VERSION \([0-9.]*\).*/\1/p' ../CMakeLists.txt)
  [[ -n $version ]] || { echo "make-assets: no version in ../CMakeLists.txt" >&2; exit 1; }
fi

fonts=/usr/share/fonts/truetype/dejavu
sans=$fonts/DejaVuSans.ttf
bold=$fonts/DejaVuSans-Bold.ttf
for f in "$sans" "$bold"; do
  [[ -r $f ]] || { echo "make-assets: missing font $f (fonts-dejavu-core)" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "make-assets: ImageMagick convert not found" >&2; exit 1; }

# Build everything in a scratch folder; the committed files are replaced
# only when all of them were made.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Uncompressed bottom-up BMP with a BITMAPINFOHEADER and no alpha.
bmp24() { convert "$1" -alpha off -type TrueColor -strip \
  -density 96 -units PixelsPerInch BMP3:"$2"; }
# PNG without time stamps, so reruns match byte for byte.
png() { convert "$1" -strip -define png:exclude-chunks=date,time,tIME \
  PNG32:"$2"; }

# --- The motif: a padlock over a sheet of paper, drawn at 4x and reduced. ---
# Paper, its folded corner and its lines of text.
paper=(
  -fill '#FFFFFF' -stroke '#7B8794' -strokewidth 6
  -draw 'polygon 64,40 324,40 400,116 400,436 64,436'
  -fill '#DCE3EB' -draw 'polygon 324,40 324,116 400,116'
  -stroke none -fill '#8E9BAA'
  -draw 'roundrectangle 104,88 260,108 8,8'
  -fill '#BCC7D3'
  -draw 'roundrectangle 104,144 356,160 7,7'
  -draw 'roundrectangle 104,188 330,204 7,7'
  -draw 'roundrectangle 104,232 356,248 7,7'
  -draw 'roundrectangle 104,276 168,292 7,7'
  -draw 'roundrectangle 104,320 160,336 7,7'
  -draw 'roundrectangle 104,364 168,380 7,7'
)
# Padlock: steel shackle, blue body, gold keyhole. The shackle is an
# ellipse arc plus two lines: a path arc of exactly half a turn misdraws.
shackle='line 246,204 246,290 line 406,204 406,290 ellipse 326,204 80,80 180,360'
lock=(
  -fill none -stroke '#4E5965' -strokewidth 44
  -draw "$shackle"
  -stroke '#A3AEBA' -strokewidth 26
  -draw "$shackle"
  -fill '#1F5CA3' -stroke '#123B6B' -strokewidth 8
  -draw 'roundrectangle 192,276 460,496 30,30'
  -stroke none -fill '#3A7BC8'
  -draw 'roundrectangle 204,288 448,312 14,12'
  -fill '#F4C430'
  -draw 'circle 326,370 326,342'
  -draw 'polygon 312,380 340,380 352,452 300,452'
)
# The motif on a clear ground at 4x, for the emblem and the About picture.
convert -size 500x528 xc:none "${paper[@]}" "${lock[@]}" "$work/motif.png"

# --- About picture: emblem, name, purpose, version and credits. ---
convert -size 338x299 gradient:'#FFFFFF-#E4ECF5' \
  -fill none -stroke '#9FB1C6' -strokewidth 1 -draw 'rectangle 0,0 337,298' \
  \( "$work/motif.png" -filter Box -resize 75x79! \) -geometry +40+18 -composite \
  -stroke none -fill '#123B6B' -font "$bold" -pointsize 50 \
  -annotate +130+80 'ZUNO' \
  -fill '#9FB1C6' -draw 'rectangle 24,110 313,110' \
  -gravity North -fill '#1E2B38' -font "$sans" -pointsize 17 \
  -annotate +0+124 'Program pro šifrování souborů' \
  -fill '#2B3A4A' -pointsize 13 \
  -annotate +0+156 'AES-128 · heslo · soubory .kry' \
  -fill '#5A6B7D' -pointsize 12 \
  -annotate +0+180 'Zašifruje soubor heslem, dešifruje jej zpět.' \
  -fill '#123B6B' -font "$bold" -pointsize 15 \
  -annotate +0+218 "Verze $version" \
  -fill '#5A6B7D' -font "$sans" -pointsize 12 \
  -annotate +0+262 '© 2026 Vývojáři programu ZUNO' \
  "$work/about.png"
bmp24 "$work/about.png" "$work/about.bmp"
if [[ -n $about_only ]]; then
  cp "$work/about.bmp" "$about_out.tmp" || { rm -f "$about_out.tmp"; exit 1; }
  mv "$about_out.tmp" "$about_out"
  exit 0
fi

# --- Emblem: the motif on a soft ground, for the main window. ---
convert -size 125x132 gradient:'#F8FAFD-#DCE5F0' \
  \( "$work/motif.png" -filter Box -resize 125x132! \) -composite \
  "$work/emblem.png"
bmp24 "$work/emblem.png" "$work/emblem.bmp"

# --- Icon: the same motif, bolder, on a transparent ground, at 16x. ---
icon_shackle='line 272,196 272,300 line 448,196 448,300 ellipse 360,196 88,88 180,360'
convert -size 512x512 xc:none \
  -fill '#FFFFFF' -stroke '#3F4A56' -strokewidth 20 \
  -draw 'polygon 24,24 204,24 290,110 290,440 24,440' \
  -fill '#C9D3DE' -draw 'polygon 204,24 204,110 290,110' \
  -stroke none -fill '#8E9BAA' \
  -draw 'rectangle 76,112 200,144' \
  -draw 'rectangle 76,192 220,224' \
  -draw 'rectangle 76,272 144,304' \
  -draw 'rectangle 76,352 144,384' \
  -fill none -stroke '#3F4A56' -strokewidth 60 \
  -draw "$icon_shackle" \
  -stroke '#B4BEC9' -strokewidth 28 \
  -draw "$icon_shackle" \
  -fill '#1F5CA3' -stroke '#0E2D52' -strokewidth 20 \
  -draw 'roundrectangle 200,272 500,500 28,28' \
  -stroke none -fill '#F4C430' \
  -draw 'circle 350,352 350,310' \
  -draw 'polygon 322,360 378,360 392,452 308,452' \
  "$work/icon-512.png"
# The hicolor sizes; 32 px is zuno.png, the window icon's name.
icon_sizes=(16 32 48 64 128 256)
icons=()
for size in "${icon_sizes[@]}"; do
  convert "$work/icon-512.png" -filter Box -resize "${size}x${size}" \
    "$work/icon-$size.png"
  name=zuno-$size.png
  [[ $size == 32 ]] && name=zuno.png
  png "$work/icon-$size.png" "$work/$name"
  icons+=("$name")
done

# The ICO gets a 1-bit mask and 15 colours chosen from the opaque pixels;
# palette entry 0 stays black so masked pixels leave the screen untouched.
convert "$work/icon-32.png" -alpha extract -threshold 50% -negate \
  -depth 8 PGM:"$work/mask.pgm"
convert "$work/icon-32.png" -background '#3F4A56' -alpha remove \
  +dither -colors 15 -depth 8 PPM:"$work/colours.ppm"
# Beside it, 16 and 48 px in true colour and the 256 px PNG, for the
# sizes today's Windows shows (lists, Explorer's large icons, high dpi).
for size in 16 48; do
  convert "$work/icon-$size.png" -depth 8 RGBA:"$work/icon-$size.rgba"
done
python3 write_ico.py "$work/colours.ppm" "$work/mask.pgm" "$work/zuno.ico" \
  16:"$work/icon-16.rgba" 48:"$work/icon-48.rgba" 256:"$work/zuno-256.png"

made=(emblem.bmp about.bmp zuno.ico "${icons[@]}")
for f in "${made[@]}"; do
  cp "$work/$f" "$f.tmp" && mv "$f.tmp" "$f"
done
echo "make-assets: wrote ${made[*]}"

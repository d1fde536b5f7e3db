#!/usr/bin/env bash
# Draws ZUNO's pictures and icon: the main window's emblem and the About
# picture, each also at twice the size for high-dpi screens (-2x), the
# 16-colour Windows icon, the desktop PNGs and the scalable SVG icon.
#   make-assets.sh                                  every committed asset
#   make-assets.sh --about VERSION FILE [FILE_2X]   only the About picture
#                                                   (and its 2x), for VERSION
# The build uses the second form, so the About window shows the version in
# CMakeLists.txt; the committed about.bmp and about-2x.bmp are the same
# drawing for it.
# Needs ImageMagick 6 (convert), Python 3 and the DejaVu Sans fonts.
# Every step is deterministic, so a second run gives the same bytes.
set -euo pipefail

about_only= about_2x_out=
if [[ ${1:-} == --about ]]; then
  [[ $# -eq 3 || $# -eq 4 ]] ||
    { echo "usage: make-assets.sh [--about VERSION FILE [FILE_2X]]" >&2; exit 64; }
  # ImageMagick reads % and \ in drawn text as escapes.
  [[ $2 =~ ^[0-9A-Za-z.+~-]+$ ]] || { echo "make-assets: odd version '$2'" >&2; exit 64; }
  about_only=1 version=$2 about_out=$(realpath -m "$3")
  [[ $# -eq 4 ]] && about_2x_out=$(realpath -m "$4")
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
# Drawn at a scale (1 as designed, 2 for high dpi): every place, size and
# font grows with it, so the 2x picture is as sharp as the screen.
about() { # scale output
  local k=$1
  x() { echo $(($1 * k)); }
  # The frame on the picture's edge, k pixels wide: a stroke is centred on
  # its line, and pixel i spans i - 0.5 to i + 0.5.
  local inset=0 far_x=337 far_y=298
  if ((k > 1)); then
    inset=$(awk -v k="$k" 'BEGIN { print (k - 1) / 2 }')
    far_x=$(awk -v k="$k" 'BEGIN { print 338 * k - 1 - (k - 1) / 2 }')
    far_y=$(awk -v k="$k" 'BEGIN { print 299 * k - 1 - (k - 1) / 2 }')
  fi
  convert -size "$(x 338)x$(x 299)" gradient:'#FFFFFF-#E4ECF5' \
    -fill none -stroke '#9FB1C6' -strokewidth "$k" -draw "rectangle $inset,$inset $far_x,$far_y" \
    \( "$work/motif.png" -filter Box -resize "$(x 75)x$(x 79)!" \) -geometry "+$(x 40)+$(x 18)" -composite \
    -stroke none -fill '#123B6B' -font "$bold" -pointsize "$(x 50)" \
    -annotate "+$(x 130)+$(x 80)" 'ZUNO' \
    -fill '#9FB1C6' -draw "rectangle $(x 24),$(x 110) $((314 * k - 1)),$((111 * k - 1))" \
    -gravity North -fill '#1E2B38' -font "$sans" -pointsize "$(x 17)" \
    -annotate "+0+$(x 124)" 'Program pro šifrování souborů' \
    -fill '#2B3A4A' -pointsize "$(x 13)" \
    -annotate "+0+$(x 156)" 'age (silná ochrana) · .kry (pro starší verze)' \
    -fill '#5A6B7D' -pointsize "$(x 12)" \
    -annotate "+0+$(x 180)" 'Zašifruje soubor heslem, dešifruje jej zpět.' \
    -fill '#123B6B' -font "$bold" -pointsize "$(x 15)" \
    -annotate "+0+$(x 218)" "Verze $version" \
    -fill '#5A6B7D' -font "$sans" -pointsize "$(x 12)" \
    -annotate "+0+$(x 262)" '© 2026 Vývojáři programu ZUNO' \
    "$work/about-$k.png"
  bmp24 "$work/about-$k.png" "$2"
}
about 1 "$work/about.bmp"
about 2 "$work/about-2x.bmp"
if [[ -n $about_only ]]; then
  for pair in "$work/about.bmp:$about_out" "$work/about-2x.bmp:$about_2x_out"; do
    [[ -n ${pair#*:} ]] || continue
    cp "${pair%%:*}" "${pair#*:}.tmp" || { rm -f "${pair#*:}.tmp"; exit 1; }
    mv "${pair#*:}.tmp" "${pair#*:}"
  done
  exit 0
fi

# --- Emblem: the motif on a soft ground, for the main window. ---
emblem() { # width height output
  convert -size "$1x$2" gradient:'#F8FAFD-#DCE5F0' \
    \( "$work/motif.png" -filter Box -resize "$1x$2!" \) -composite \
    "$work/emblem-$1.png"
  bmp24 "$work/emblem-$1.png" "$3"
}
emblem 125 132 "$work/emblem.bmp"
emblem 250 264 "$work/emblem-2x.bmp"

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
# The same drawing as SVG, for desktops that scale the icon themselves.
cat >"$work/zuno.svg" <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
  <title>ZUNO</title>
  <g stroke="#3F4A56" stroke-width="20">
    <polygon points="24,24 204,24 290,110 290,440 24,440" fill="#FFFFFF"/>
    <polygon points="204,24 204,110 290,110" fill="#C9D3DE"/>
  </g>
  <g fill="#8E9BAA">
    <rect x="76" y="112" width="125" height="33"/>
    <rect x="76" y="192" width="145" height="33"/>
    <rect x="76" y="272" width="69" height="33"/>
    <rect x="76" y="352" width="69" height="33"/>
  </g>
  <g fill="none">
    <path d="M272,300 V196 A88,88 0 0 1 448,196 V300" stroke="#3F4A56" stroke-width="60"/>
    <path d="M272,300 V196 A88,88 0 0 1 448,196 V300" stroke="#B4BEC9" stroke-width="28"/>
  </g>
  <rect x="200" y="272" width="300" height="228" rx="28" fill="#1F5CA3" stroke="#0E2D52"
    stroke-width="20"/>
  <g fill="#F4C430">
    <circle cx="350" cy="352" r="42"/>
    <polygon points="322,360 378,360 392,452 308,452"/>
  </g>
</svg>
SVG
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

made=(emblem.bmp emblem-2x.bmp about.bmp about-2x.bmp zuno.ico zuno.svg "${icons[@]}")
for f in "${made[@]}"; do
  cp "$work/$f" "$f.tmp" && mv "$f.tmp" "$f"
done
echo "make-assets: wrote ${made[*]}"

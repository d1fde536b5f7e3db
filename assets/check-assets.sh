#!/usr/bin/env bash
# Checks the committed pictures (and their 2x) and icons against the sizes and formats the
# program's windows and resources expect; exits non-zero on any mismatch.
set -uo pipefail
cd "$(dirname "$0")" || exit 1
failures=0

fail() { echo "check-assets: $*" >&2; failures=$((failures + 1)); }

# Unsigned little-endian integer of $3 bytes at offset $2 of file $1.
le() { od -An -tu"$3" -j "$2" -N "$3" --endian=little "$1" | tr -d ' '; }
# Unsigned big-endian 32-bit integer at offset $2 of file $1.
be32() { od -An -tu4 -j "$2" -N 4 --endian=big "$1" | tr -d ' '; }

expect() { # file what actual wanted
  [[ $3 == "$4" ]] || fail "$1: $2 is '$3', expected '$4'"
}

checkBmp() { # file width height
  local f=$1 w=$2 h=$3
  [[ -f $f ]] || { fail "$f: missing"; return; }
  local row=$(((w * 3 + 3) / 4 * 4))
  expect "$f" "signature" "$(head -c 2 "$f")" BM
  expect "$f" "byte count" "$(stat -c %s "$f")" $((54 + row * h))
  expect "$f" "size field" "$(le "$f" 2 4)" $((54 + row * h))
  expect "$f" "pixel offset" "$(le "$f" 10 4)" 54
  expect "$f" "header size" "$(le "$f" 14 4)" 40
  expect "$f" "width" "$(le "$f" 18 4)" "$w"
  expect "$f" "height (positive: bottom-up)" "$(le "$f" 22 4)" "$h"
  expect "$f" "planes" "$(le "$f" 26 2)" 1
  expect "$f" "bits per pixel" "$(le "$f" 28 2)" 24
  expect "$f" "compression" "$(le "$f" 30 4)" 0
}

checkIco() { # file: the designed 32 x 32 4 bpp image first, then 16, 48 and 256 px
  local f=$1
  [[ -f $f ]] || { fail "$f: missing"; return; }
  expect "$f" "reserved, type, count" "$(le "$f" 0 2),$(le "$f" 2 2),$(le "$f" 4 2)" 0,1,4
  expect "$f" "entry width, height" "$(le "$f" 6 1),$(le "$f" 7 1)" 32,32
  expect "$f" "entry colour count" "$(le "$f" 8 1)" 16
  expect "$f" "entry bits per pixel" "$(le "$f" 12 2)" 4
  expect "$f" "entry size, offset" "$(le "$f" 14 4),$(le "$f" 18 4)" 744,70
  expect "$f" "header size" "$(le "$f" 70 4)" 40
  expect "$f" "width, doubled height" "$(le "$f" 74 4),$(le "$f" 78 4)" 32,64
  expect "$f" "bits per pixel" "$(le "$f" 84 2)" 4
  expect "$f" "compression" "$(le "$f" 86 4)" 0
  expect "$f" "palette entry 0 (black for the mask)" "$(le "$f" 110 4)" 0
  # 32 bpp with alpha: header, pixels and a mask of rows padded to 32 bits.
  local entry size bytes offset end=814
  for entry in 1:16:1128 2:48:9640; do
    IFS=: read -r entry size bytes <<<"$entry"
    offset=$((6 + 16 * entry))
    expect "$f" "$size px entry" "$(le "$f" $offset 1),$(le "$f" $((offset + 1)) 1),$(le "$f" $((offset + 6)) 2)" "$size,$size,32"
    expect "$f" "$size px size, offset" "$(le "$f" $((offset + 8)) 4),$(le "$f" $((offset + 12)) 4)" "$bytes,$end"
    expect "$f" "$size px width, doubled height, bpp" "$(le "$f" $((end + 4)) 4),$(le "$f" $((end + 8)) 4),$(le "$f" $((end + 14)) 2)" "$size,$((2 * size)),32"
    end=$((end + bytes))
  done
  # 256 px, written as 0, is a PNG to its end.
  expect "$f" "256 px entry" "$(le "$f" 54 1),$(le "$f" 55 1),$(le "$f" 60 2),$(le "$f" 66 4)" "0,0,32,$end"
  expect "$f" "256 px PNG signature" "$(od -An -tx1 -j "$end" -N 8 "$f" | tr -d ' ')" 89504e470d0a1a0a
  expect "$f" "256 px PNG width, height" "$(be32 "$f" $((end + 16))),$(be32 "$f" $((end + 20)))" 256,256
  expect "$f" "byte count" "$(stat -c %s "$f")" "$((end + $(le "$f" 62 4)))"
}

checkPng() { # file size
  local f=$1 s=$2
  [[ -f $f ]] || { fail "$f: missing"; return; }
  expect "$f" "signature" "$(od -An -tx1 -N 8 "$f" | tr -d ' ')" 89504e470d0a1a0a
  expect "$f" "width, height" "$(be32 "$f" 16),$(be32 "$f" 20)" "$s,$s"
}

checkDesktop() {
  local f=$1 key
  [[ -f $f ]] || { fail "$f: missing"; return; }
  expect "$f" "first line" "$(head -n 1 "$f")" "[Desktop Entry]"
  for key in Type=Application Name=ZUNO 'GenericName[cs]=Šifrování souborů' \
    'Exec=zuno %f' Icon=zuno 'Categories=Utility;Security;' \
    'MimeType=application/x-zuno-kry;application/x-age-encrypted;'; do
    grep -qxF "$key" "$f" || fail "$f: no line '$key'"
  done
  grep -q '^Comment=' "$f" || fail "$f: no English Comment"
  grep -q '^Comment\[cs\]=' "$f" || fail "$f: no Czech Comment"
}

# The build draws the About picture from the version in CMakeLists.txt with
# make-assets.sh; the committed one must be that drawing, so the two look
# alike. Needs ImageMagick and the fonts, as make-assets.sh does.
checkAboutDrawing() {
  local version drawn
  version=$(sed -n 's/^project(zuno VERSION \([0-9.]*\).*/\1/p' ../CMakeLists.txt)
  drawn=$(mktemp -d)
  if ! bash make-assets.sh --about "$version" "$drawn/about.bmp" "$drawn/about-2x.bmp"; then
    fail "about.bmp: make-assets.sh --about $version failed"
  else
    for f in about.bmp about-2x.bmp; do
      cmp -s "$drawn/$f" "$f" || fail "$f: not the drawing for version $version (run make-assets.sh)"
    done
  fi
  rm -rf "$drawn"
}

# The SVG icon, drawn by librsvg as a desktop would, looks like the PNG
# drawing: a broken or empty SVG is far from it.
checkSvg() { # file png
  local f=$1 drawn error
  [[ -f $f ]] || { fail "$f: missing"; return; }
  command -v rsvg-convert >/dev/null || { fail "$f: rsvg-convert is missing (librsvg2-bin)"; return; }
  grep -q '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">' "$f" ||
    fail "$f: not a 512 x 512 SVG"
  drawn=$(mktemp --suffix .png)
  if ! rsvg-convert -w 256 -h 256 "$f" -o "$drawn"; then
    fail "$f: librsvg cannot draw it"
  else
    # Normalised root-mean-square error; the two drawings differ only in
    # anti-aliasing and in the bar the PNG's shackle arc gets.
    error=$(compare -metric RMSE "$drawn" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
    awk -v e="$error" 'BEGIN { exit !(e != "" && e < 0.12) }' ||
      fail "$f: drawn, it is far from $2 (RMSE ${error:-unknown})"
  fi
  rm -f "$drawn"
}

checkBmp emblem.bmp 125 132
checkBmp emblem-2x.bmp 250 264
checkBmp about.bmp 338 299
checkBmp about-2x.bmp 676 598
checkAboutDrawing
checkIco zuno.ico
checkPng zuno.png 32
for size in 16 48 64 128 256; do
  checkPng zuno-$size.png $size
done
checkSvg zuno.svg zuno-256.png
checkDesktop zuno.desktop

if ((failures)); then
  echo "check-assets: $failures problem(s)" >&2
  exit 1
fi
echo "check-assets: all assets as expected"

#!/usr/bin/env bash
# Takes docs/windows-main.png: zuno.exe's main window under Wine on a
# virtual X screen, with the Czech code page (Windows-1250).
#
#   docs/make-windows-screenshot.sh [BUILD_DIR]   (default build/windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
exe=$build/src/app/zuno.exe
[ -f "$exe" ] || { echo "make-windows-screenshot: build $exe first (scripts/check-windows)" >&2; exit 1; }
for tool in xvfb-run import convert; do
  command -v "$tool" >/dev/null || { echo "make-windows-screenshot: $tool is missing" >&2; exit 1; }
done

if [ -z "${ZUNO_SCREENSHOT_INNER:-}" ]; then
  exec env ZUNO_SCREENSHOT_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

out=docs/windows-main.png
shot=$(mktemp --suffix=.png)
trap 'rm -f "$shot"' EXIT
cmake/wine-run --prefix "$build/wine" "$exe" &
program=$!
# The main window is placed at 290,174; wait until something is drawn there.
for _ in $(seq 60); do
  sleep 1
  import -window root "$shot"
  colours=$(convert "$shot" -crop 200x100+300+200 +repage -format '%k' info:)
  [ "$colours" -gt 3 ] && break
done
sleep 2
import -window root "$shot"
kill "$program" 2>/dev/null || true
wineserver -k 2>/dev/null || true
# The window with its frame from its designed place (Wine's desktop fills
# the screen from its top-left corner), with a margin.
convert "$shot" -crop 478x332+282+166 +repage "$out"
echo "wrote $out"

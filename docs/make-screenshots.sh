#!/usr/bin/env bash
# Pictures of the main window, the viewer and the About window, taken on a
# virtual X display: docs/main-window.png, docs/viewer.png, docs/about.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
[ -f "$build/CMakeCache.txt" ] || cmake --preset dev -B "$build" >/dev/null
cmake --build "$build" --target zuno_screenshots
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/vcl/qt/zuno_screenshots" docs
echo "written: docs/main-window.png docs/viewer.png docs/about.png"

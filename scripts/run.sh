#!/usr/bin/env bash
# Installs what is missing, builds VELT and runs it in ./run, a working
# folder seeded with the sample lists. Lists already there are kept, so
# your edits survive.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset run >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target velt velt-print >/dev/null

mkdir -p run
for f in data/lists/*.dat; do
  [ -e "run/$(basename "$f")" ] || cp "$f" run/
done
cd run
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: ウィンドウを表示するディスプレイがありません。xvfb-run bash scripts/run.sh で動かすか、文だけなら build/src/app/velt-print を使ってください。" >&2
  exit 1
fi
exec ../build/src/app/velt

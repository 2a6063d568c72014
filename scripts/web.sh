#!/usr/bin/env bash
# VELT in a browser, built against the static Qt for WebAssembly that
# scripts/build-qt-wasm.sh makes from Debian's own qt6-base source.
#
#   bash scripts/web.sh               builds dist/VELT-<version>-web/ (and its
#                                     zip): a folder any static server serves
#   bash scripts/web.sh serve [PORT]  serves that folder on 127.0.0.1
#                                     (default port 8080) for trying it
#   bash scripts/web.sh test          builds it and runs the browser tests
#                                     in Debian's headless chromium (ctest -L web)
#
# Reads VELT_QT_WASM (see scripts/qt-wasm/cache.sh). Builds in build-web/.
# The tests compare the page's sentences with the Linux velt-print in
# VELT_LINUX_BUILD when it is given (a build folder of the default preset).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
. scripts/qt-wasm/cache.sh
build=$repo/build-web
jobs=$(nproc 2>/dev/null || echo 2)

say() { printf 'web: %s\n' "$*"; }
fail() { printf 'web: FAILED: %s\n' "$*" >&2; exit 1; }

# build_web [cmake --build arguments...]
build_web() {
  qt_wasm_complete "$qt_wasm" "$repo" ||
    fail "no Qt for WebAssembly of this recipe in $qt_wasm; build it first: bash scripts/build-qt-wasm.sh"
  # The compiler, Qt's host tools and Japanese texts, the font and the
  # fontTools that cuts it, and the browser the tests drive.
  bash scripts/deps.sh emscripten ninja-build qt6-base-dev-tools qt6-translations-l10n \
    fonts-ipafont-gothic fonttools python3-fonttools nodejs chromium
  command -v npm > /dev/null || fail "npm is missing (it comes with Node.js)"
  mkdir -p "$build"
  VELT_QT_WASM=$qt_wasm cmake --preset web > "$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; fail "configure"; }
  nice cmake --build "$build" -j"$jobs" "$@"
}

project_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt"; }

# make_page: builds the page and copies it to dist/.
make_page() {
  build_web --target web_page
  local name
  name=VELT-$(project_version)-web
  [ -f "$build/$name/index.html" ] || fail "no $name/index.html in $build"
  mkdir -p dist
  rm -rf "dist/$name" "dist/$name.zip"
  cp -R "$build/$name" "dist/$name"
  cp "$build/$name.zip" dist/
  say "dist/$name/ and dist/$name.zip"
}

case ${1:-page} in
  page) make_page ;;
  serve)
    name=$(ls -d dist/VELT-*-web 2>/dev/null | sort -V | tail -1)
    [ -n "$name" ] || make_page
    name=$(ls -d dist/VELT-*-web | sort -V | tail -1)
    exec node scripts/web/serve.js "$name" "${2:-8080}"
    ;;
  test)
    make_page
    build_web
    VELT_PRINT=${VELT_LINUX_BUILD:+$(cd "$VELT_LINUX_BUILD" && pwd)/src/app/velt-print} \
      ctest --test-dir "$build" -L web --output-on-failure
    ;;
  *)
    echo "usage: bash scripts/web.sh [serve [PORT] | test]" >&2
    exit 2
    ;;
esac

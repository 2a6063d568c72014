#!/usr/bin/env bash
# Installs what is missing, builds VELT and runs the whole test suite
# headless: once as released, once under AddressSanitizer and
# UndefinedBehaviorSanitizer (leaks included), then a short fuzzing run of
# the list reader; last, where the static Qt for Windows is there, the
# Windows build and its tests under Wine, and where the static Qt for
# WebAssembly is, the browser page and its tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

# Google Benchmark, so the benchmarks keep compiling; the validators for the
# desktop files; a virtual display; Qt's private headers, through which a
# test switches accessibility on offscreen; groff for the manual pages'
# check; dpkg-dev and file for CPack to make the Debian package, lintian to
# hold it to Debian policy; Orca and the accessibility stack, a window
# manager and xdotool for the screen-reader test.
bash scripts/deps.sh libbenchmark-dev desktop-file-utils appstream xvfb xauth qt6-base-private-dev \
  groff-base dpkg-dev file lintian orca at-spi2-core dbus openbox xdotool
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

echo "== build and test"
cmake --preset default
cmake --build build -j"$jobs"
# The soak (ctest -L soak) is for a quiet machine and a reader of its figures.
ctest --test-dir build --output-on-failure -j"$jobs" -LE soak

echo "== build and test with sanitizers"
cmake --preset asan
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE soak

# From a fixed seed, so that a red run replays; random seeds are for runs
# of one's own (README, "What the test command runs").
echo "== fuzz the list reader for 60 seconds"
bash scripts/fuzz.sh 60 20261213

# Windows: the real build, its suites under Wine and the programs held to
# the Linux ones built above (scripts/windows.sh). It needs the static Qt
# for Windows, which takes a while to build once; .ci/run builds it first.
. scripts/qt-windows/cache.sh
if qt_windows_complete "$qt_windows" .; then
  echo "== Windows: cross-built, tested under Wine"
  windows_start=$(date +%s)
  VELT_LINUX_BUILD=build bash scripts/windows.sh test
  echo "== Windows section: $(( $(date +%s) - windows_start )) s"
else
  echo "== Windows: skipped (no Qt for Windows in $qt_windows); build it once with: bash scripts/build-qt-windows.sh"
fi

# The browser: the page built against the static Qt for WebAssembly, the
# code page 932 suite and the page itself in headless Chromium, the page's
# sentences held to the Linux velt-print built above (scripts/web.sh). It
# needs that Qt, which .ci/run builds first.
. scripts/qt-wasm/cache.sh
if qt_wasm_complete "$qt_wasm" .; then
  echo "== Browser: the page, tested in headless Chromium"
  web_start=$(date +%s)
  VELT_LINUX_BUILD=build bash scripts/web.sh test
  echo "== Browser section: $(( $(date +%s) - web_start )) s"
else
  echo "== Browser: skipped (no Qt for WebAssembly in $qt_wasm); build it once with: bash scripts/build-qt-wasm.sh"
fi

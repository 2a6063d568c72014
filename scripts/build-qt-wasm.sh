#!/usr/bin/env bash
# Builds a static Qt 6.4.2 for WebAssembly from Debian's own qt6-base source
# package with Debian's emscripten (3.1.6), so that a browser build of VELT
# uses the very Qt the Linux build gets from qt6-base-dev.
#
# Installs into a cache folder outside the repository and does nothing when
# that cache is already complete and was built from the same recipe
# (configure options, patches, Emscripten SDK stand-in;
# scripts/qt-wasm/cache.sh). Only what VELT uses is built: qtbase's Core,
# Gui, Widgets and Test, the wasm platform plugin (which draws through WebGL
# and so needs Qt's OpenGL module), optimized for size, without threads (the
# default wasm build: no SharedArrayBuffer needed) and without asyncify; no
# network, SQL, D-Bus, ICU, XML, printing, style sheets, or widgets VELT
# never shows. QFileDialog stays: QFileDialog::saveFileContent is how a
# browser program hands a file to the user.
#
# Takes 20 to 40 minutes on 2 cores, depending on what else runs (fetch and
# configure a few minutes, the rest compiling), and a few GB of scratch space.
#
# Reads:
#   $1 or VELT_QT_WASM     install prefix
#                          (default ~/.cache/velt/qt-6.4.2-wasm-static)
#   VELT_QT_WORK           scratch folder for the source and the build
#                          (default <prefix's folder>/work/<prefix's name>)
#   VELT_KEEP_QT_WORK=1    keep the scratch folder after a successful install
#   VELT_QT_JOBS           parallel build jobs (default: nproc)
#
# Configure a project against the result with <prefix>/bin/qt-cmake, which
# loads the Emscripten SDK stand-in's toolchain file from the prefix (no
# EMSDK or emsdk_env.sh needed). Qt adds its own emcc link flags to every
# program, among them -s DISABLE_EXCEPTION_CATCHING=1.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
. "$repo/scripts/qt-wasm/cache.sh"
qt_version=$qt_wasm_version
prefix=$(realpath -m "${1:-$qt_wasm}")
default_work=$(realpath -m "$(dirname "$prefix")/work/$(basename "$prefix")")
work=$(realpath -m "${VELT_QT_WORK:-$default_work}")
jobs=${VELT_QT_JOBS:-$(nproc)}
stamp=$prefix/$qt_wasm_stamp_name
building=$prefix/.velt-qt-building

if qt_wasm_complete "$prefix" "$repo"; then
  echo "build-qt-wasm: Qt $qt_version for WebAssembly already complete in $prefix"
  exit 0
fi

start=$(date +%s)

# apt may be busy for a while (another build installing what it needs):
# wait for its lock rather than fail.
deps_log=$(mktemp)
trap 'rm -f "$deps_log"' EXIT
for attempt in $(seq 1 60); do
  if bash "$repo/scripts/deps.sh" emscripten ninja-build dpkg-dev xz-utils \
       qt6-base-dev qt6-base-dev-tools > "$deps_log" 2>&1; then
    cat "$deps_log"
    break
  fi
  cat "$deps_log" >&2
  if [ "$attempt" = 60 ] || ! grep -qiE 'could not get lock|unable to acquire the dpkg|unable to lock' "$deps_log"; then
    echo "build-qt-wasm: installing the build dependencies failed" >&2
    exit 1
  fi
  echo "build-qt-wasm: apt is locked, retrying in 10 s" >&2
  sleep 10
done

# The wasm Qt is built from the same Debian source as the host's
# qt6-base-dev: the host's moc, rcc and uic generate the code it compiles,
# and they must match it.
src_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
case "$src_version" in
  "$qt_version"+*) ;;
  *) echo "build-qt-wasm: qt6-base-dev is $src_version, not $qt_version" >&2; exit 1 ;;
esac
em_version=$(dpkg-query -W -f='${Version}' emscripten)
# The stand-in's toolchain file loads Debian's by this path.
em_toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
if ! dpkg -L emscripten | grep -x "$em_toolchain" > /dev/null; then
  echo "build-qt-wasm: Debian's emscripten has no $em_toolchain" >&2
  exit 1
fi

. "$repo/scripts/qt-source.sh"
claim_qt_prefix "$prefix" "$work" "$building" "$stamp" build-qt-wasm

# ---------------------------------------------------------------- source
fetch_qt_source "$work" "$src_version" build-qt-wasm

apply_qt_patches "$repo/scripts/qt-wasm" "$src"

# ----------------------------------------------------------------- build
# Qt 6.4 finds Emscripten through an Emscripten SDK: $EMSDK/.emscripten
# names the folder, relative to $EMSDK, that holds emcc and
# cmake/Modules/Platform/Emscripten.cmake. Debian has no SDK, so a stand-in
# (scripts/qt-wasm/emsdk) goes into the prefix, where it outlives this
# checkout: Qt records its toolchain file, and qt-cmake loads it for every
# project. Its emcc and em++ are Debian's, run with Debian's node modules
# in reach (see the wrappers); its toolchain file is Debian's, with those
# wrappers as the compilers.
emsdk=$prefix/lib/cmake/velt/emsdk
mkdir -p "$emsdk"
cp -R "$repo/scripts/qt-wasm/emsdk/." "$emsdk/"
chmod 755 "$emsdk/emscripten/emcc" "$emsdk/emscripten/em++"
toolchain=$emsdk/emscripten/cmake/Modules/Platform/Emscripten.cmake
export EMSDK=$emsdk

build=$work/build
# recipe begin
qt_options=(
  -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
  -DCMAKE_BUILD_TYPE=Release
  -DFEATURE_optimize_size=ON
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  # the default wasm build: one thread, no asyncify
  -DFEATURE_thread=OFF
  # modules and platform parts VELT does not use (OpenGL stays: the wasm
  # platform plugin composes its windows with WebGL through Qt OpenGL)
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_systemtrayicon=OFF
  -DFEATURE_sessionmanager=OFF
  # image formats and documents: the icons are PNG, built in
  -DFEATURE_gif=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_movie=OFF
  -DFEATURE_pdf=OFF
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_undocommand=OFF
  # widgets VELT never shows (its windows are labels, buttons, a plain text
  # box, a scroll bar, a menu bar and message boxes; QFileDialog stays for
  # saveFileContent)
  -DFEATURE_style_stylesheet=OFF
  -DFEATURE_graphicsview=OFF
  -DFEATURE_graphicseffect=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_dockwidget=OFF
  -DFEATURE_toolbox=OFF
  -DFEATURE_calendarwidget=OFF
  -DFEATURE_datetimeedit=OFF
  -DFEATURE_keysequenceedit=OFF
  -DFEATURE_lcdnumber=OFF
  -DFEATURE_dial=OFF
  -DFEATURE_splashscreen=OFF
  -DFEATURE_commandlinkbutton=OFF
  -DFEATURE_fontcombobox=OFF
  -DFEATURE_textbrowser=OFF
  -DFEATURE_syntaxhighlighter=OFF
  -DFEATURE_treewidget=OFF
  -DFEATURE_listwidget=OFF
  -DFEATURE_tablewidget=OFF
  -DFEATURE_columnview=OFF
  -DFEATURE_datawidgetmapper=OFF
  -DFEATURE_undoview=OFF
  -DFEATURE_colordialog=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_inputdialog=OFF
  -DFEATURE_errormessage=OFF
  -DFEATURE_progressdialog=OFF
  -DFEATURE_wizard=OFF
  # androiddeployqt: Debian's cross.patch lets it build whenever Qt is
  # cross-compiled, which would make an Android tool for the browser here.
  -DFEATURE_androiddeployqt=OFF
)
# recipe end
t0=$(date +%s)
nice -n 19 cmake -G Ninja -S "$src" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${qt_options[@]}"
t1=$(date +%s)
nice -n 19 cmake --build "$build" --parallel "$jobs"
t2=$(date +%s)
nice -n 19 cmake --install "$build"
t3=$(date +%s)

# ----------------------------------------------------------------- check
for f in "$prefix/bin/qt-cmake" \
         "$prefix/lib/libQt6Core.a" "$prefix/lib/libQt6Gui.a" "$prefix/lib/libQt6Widgets.a" \
         "$prefix/lib/libQt6OpenGL.a" "$prefix/lib/libQt6Test.a" \
         "$prefix/plugins/platforms/libqwasm.a" \
         "$prefix/plugins/platforms/wasm_shell.html" \
         "$prefix/plugins/platforms/qtloader.js"; do
  [ -f "$f" ] || { echo "build-qt-wasm: missing $f" >&2; exit 1; }
done
# qt-cmake must hand the stand-in's toolchain to projects.
qt_toolchain=$prefix/lib/cmake/Qt6/qt.toolchain.cmake
if ! grep -q 'qt.toolchain.cmake' "$prefix/bin/qt-cmake" ||
   ! grep -qF "__qt_initially_configured_toolchain_file \"$toolchain\"" "$qt_toolchain"; then
  echo "build-qt-wasm: $prefix/bin/qt-cmake does not load $toolchain" >&2
  exit 1
fi

rm -f "$building"
{ echo "Qt $qt_version (Debian qt6-base $src_version), static, wasm32-emscripten (Debian emscripten $em_version), built $(date -u +%FT%TZ)"
  echo "recipe $(qt_wasm_recipe "$repo")"
} > "$stamp"

drop_qt_work "$work" "$default_work"

elapsed=$(( $(date +%s) - start ))
printf 'build-qt-wasm: done in %dm%02ds (configure %dm%02ds, build %dm%02ds, install %dm%02ds), %s in %s\n' \
  $((elapsed / 60)) $((elapsed % 60)) \
  $(((t1 - t0) / 60)) $(((t1 - t0) % 60)) $(((t2 - t1) / 60)) $(((t2 - t1) % 60)) \
  $(((t3 - t2) / 60)) $(((t3 - t2) % 60)) \
  "$(du -sh "$prefix" | cut -f1)" "$prefix"

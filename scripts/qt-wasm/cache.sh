# Sourced by the scripts that build or use the static Qt for WebAssembly:
# where it is cached, and the stamp that says a build there is complete. The
# stamp holds the fingerprint of the recipe (see build-qt-wasm.sh); a cache
# built from another recipe counts as missing.
#   VELT_QT_WASM  the cache's prefix (default ~/.cache/velt/qt-6.4.2-wasm-static)
qt_wasm_version=6.4.2
qt_wasm=${VELT_QT_WASM:-$HOME/.cache/velt/qt-$qt_wasm_version-wasm-static}
qt_wasm_stamp_name=.velt-qt-complete

# The recipe: the configure options, the patches and the Emscripten SDK
# stand-in (its toolchain file and compiler wrappers, scripts/qt-wasm/emsdk).
# Editing a comment in the build script does not change it.
qt_wasm_recipe() { # repo
  { sed -n '/^# recipe begin$/,/^# recipe end$/p' "$1/scripts/build-qt-wasm.sh"
    find "$1/scripts/qt-wasm" -maxdepth 1 -name '*.patch' -type f | LC_ALL=C sort | xargs -r cat
    (cd "$1/scripts/qt-wasm/emsdk" && find . -type f | LC_ALL=C sort | while read -r f; do
       echo "== $f"; cat "$f"; done)
  } | sha256sum | cut -c1-16
}

qt_wasm_complete() { # prefix repo: the cache there is whole and of this recipe
  [ -f "$1/$qt_wasm_stamp_name" ] &&
    grep -qx "recipe $(qt_wasm_recipe "$2")" "$1/$qt_wasm_stamp_name"
}

# Toolchain file of the Emscripten SDK stand-in (see build-qt-wasm.sh):
# Debian's Emscripten.cmake, with the compiler wrappers of this stand-in as
# the compilers. Qt records this file and loads it for every project that
# qt-cmake configures.
get_filename_component(__velt_emscripten "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(CMAKE_C_COMPILER "${__velt_emscripten}/emcc")
set(CMAKE_CXX_COMPILER "${__velt_emscripten}/em++")

# Qt 6.4 checks, when it finalizes a program, that the emcc under $EMSDK is
# the one it was built with; without an EMSDK of one's own, that is this one.
if("$ENV{EMSDK}" STREQUAL "")
  get_filename_component(__velt_emsdk "${__velt_emscripten}/.." ABSOLUTE)
  set(ENV{EMSDK} "${__velt_emsdk}")
endif()

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

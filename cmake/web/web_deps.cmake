# The libraries of the web build, as imported targets, from the prefix that scripts/web_deps builds.
#
# Use, in a configure run through Debian's emscripten (emcmake cmake ...):
#
#   if(EMSCRIPTEN)
#     include(cmake/web/web_deps.cmake)   # instead of the find_package / pkg_check_modules calls
#   endif()
#
# with -DTWEEKO_WEB_DEPS=<prefix> (the last line `scripts/web_deps` prints). Without it, the prefix of
# today's key is asked of `scripts/web_deps --print-prefix`; a prefix that is not built is an error that
# says what to run. Nothing is searched for: every file comes from that prefix, named by its path.
#
# Targets, named as the native CMakeLists names them (all static, wasm32, no threads):
#   PkgConfig::SDL2       SDL2 2.26 (include dirs <prefix>/include and <prefix>/include/SDL2, so that
#                         both <SDL.h> and <SDL2/SDL.h> work). Carries the link options a self-built SDL2
#                         needs: -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@<build>/tweeko_web_sdl2_js_funcs.json,
#                         a file holding ["$autoResumeAudioContext", "$dynCall"]. A target that needs more
#                         such functions must list these two as well (the last -s of a key wins).
#   SDL2::SDL2            the same, under SDL's own name.
#   SDL2_image::SDL2_image  PNG, JPEG, BMP through stb_image, SVG through its nanosvg; IMG_SavePNG works.
#   SDL2_ttf::SDL2_ttf    with Freetype::Freetype (FreeType 2.12, no zlib, png, bzip2, brotli, harfbuzz).
#   SDL2_mixer::SDL2_mixer  WAV and Ogg Vorbis (its own stb_vorbis); no MP3, FLAC, Opus, MOD, MIDI.
#   PkgConfig::SDL2_EXTRAS  the three above together. On the web they are linked, not loaded with
#                         dlopen (no dlopen in a static link): link this where the native build only
#                         takes their headers. SDL2_EXTRAS_INCLUDE_DIRS is set as pkg_check_modules sets it.
#   SQLite::SQLite3       SQLite 3.40 (upstream defaults, THREADSAFE=1 on emscripten's no-op pthread
#                         stubs, no loadable extensions).
#   fmt::fmt              fmt 9.1 (built with -fexceptions).
#   PkgConfig::LZ4        lz4 1.9.4 (also as LZ4::lz4).
#
# Variables:
#   TWEEKO_WEB_DEPS       the prefix (cache).
#   TWEEKO_WEB_NODE       node with the flags that emscripten 3.1.6's output needs on node 20
#                         (--no-experimental-fetch), as a list: run a built .js with it.
#
# Toolchain glue it sets, unless already set:
#   CMAKE_C_LINKER_LAUNCHER / CMAKE_CXX_LINKER_LAUNCHER  cmake -E env NODE_PATH=/usr/share/nodejs: the
#                         link step's JavaScript optimizer needs Debian's acorn; set for configure-time
#                         checks too.
#   CMAKE_CROSSCOMPILING_EMULATOR  TWEEKO_WEB_NODE, so that add_test() of an executable target runs it
#                         under node (emcmake's default, --experimental-wasm-threads, cannot load a .wasm
#                         on node 20).
#
# Flags the game's own targets need are its own choice and are not set here; what the libraries were
# built with: -O2, -fexceptions for C++, no -pthread. For a page: -sMINIFY_HTML=0 (Debian has no
# html-minifier) and usually -sALLOW_MEMORY_GROWTH=1.
include_guard(GLOBAL)

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/web/web_deps.cmake is for a configure through emscripten (emcmake cmake ...)")
endif()

set(TWEEKO_WEB_DEPS "" CACHE PATH "Prefix of the web build's libraries (scripts/web_deps prints it)")
if(NOT TWEEKO_WEB_DEPS)
  get_filename_component(_tweeko_web_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
  execute_process(COMMAND "${_tweeko_web_root}/scripts/web_deps" --print-prefix
                  OUTPUT_VARIABLE _tweeko_web_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE _tweeko_web_result)
  if(NOT _tweeko_web_result EQUAL 0 OR NOT _tweeko_web_prefix)
    message(FATAL_ERROR "The web build's libraries are not built: run scripts/web_deps, then configure "
                        "with -DTWEEKO_WEB_DEPS=<the prefix it prints>")
  endif()
  set(TWEEKO_WEB_DEPS "${_tweeko_web_prefix}" CACHE PATH
      "Prefix of the web build's libraries (scripts/web_deps prints it)" FORCE)
endif()
if(NOT EXISTS "${TWEEKO_WEB_DEPS}/stamp")
  message(FATAL_ERROR "TWEEKO_WEB_DEPS=${TWEEKO_WEB_DEPS} is not a complete prefix of scripts/web_deps "
                      "(no stamp file): run scripts/web_deps and use the prefix it prints")
endif()
message(STATUS "Web libraries: ${TWEEKO_WEB_DEPS}")

# --- toolchain glue ---------------------------------------------------------------------------------
set(_tweeko_node_path "/usr/share/nodejs")
set(ENV{NODE_PATH} "${_tweeko_node_path}")
foreach(_lang C CXX)
  if(NOT CMAKE_${_lang}_LINKER_LAUNCHER)
    set(CMAKE_${_lang}_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${_tweeko_node_path}")
  endif()
endforeach()
find_program(TWEEKO_WEB_NODE_EXECUTABLE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH)
set(TWEEKO_WEB_NODE "${TWEEKO_WEB_NODE_EXECUTABLE};--no-experimental-fetch")
set(CMAKE_CROSSCOMPILING_EMULATOR "${TWEEKO_WEB_NODE}")

# --- the libraries ----------------------------------------------------------------------------------
function(_tweeko_web_library target file)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEPS;LINK_OPTIONS" ${ARGN})
  set(path "${TWEEKO_WEB_DEPS}/lib/${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing from the web libraries' prefix: run scripts/web_deps --rebuild")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${path}")
  # Third-party headers come in as system includes, as on the native build (-Werror holds on the game only).
  target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
  if(ARG_DEPS)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  if(ARG_LINK_OPTIONS)
    target_link_options(${target} INTERFACE ${ARG_LINK_OPTIONS})
  endif()
endfunction()

set(_inc "${TWEEKO_WEB_DEPS}/include")

# The two JavaScript library functions that Emscripten's own SDL2 port pulls in and SDL's code calls
# from EM_ASM blocks. Their names start with a dollar sign, which CMake escapes twice on a Ninja link
# line (the shell then expands "$autoResumeAudioContext" to nothing: "undefined symbol: $"), so the list
# goes through a file: emcc reads -sKEY=@file as JSON.
set(TWEEKO_WEB_SDL2_JS_FUNCS "${CMAKE_BINARY_DIR}/tweeko_web_sdl2_js_funcs.json")
file(CONFIGURE OUTPUT "${TWEEKO_WEB_SDL2_JS_FUNCS}" CONTENT "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
_tweeko_web_library(PkgConfig::SDL2 libSDL2.a INCLUDES "${_inc}" "${_inc}/SDL2"
  LINK_OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TWEEKO_WEB_SDL2_JS_FUNCS}")
add_library(SDL2::SDL2 INTERFACE IMPORTED GLOBAL)
target_link_libraries(SDL2::SDL2 INTERFACE PkgConfig::SDL2)

_tweeko_web_library(Freetype::Freetype libfreetype.a INCLUDES "${_inc}/freetype2")
_tweeko_web_library(SDL2_image::SDL2_image libSDL2_image.a INCLUDES "${_inc}/SDL2" DEPS PkgConfig::SDL2)
_tweeko_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a INCLUDES "${_inc}/SDL2"
  DEPS PkgConfig::SDL2 Freetype::Freetype)
_tweeko_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a INCLUDES "${_inc}/SDL2" DEPS PkgConfig::SDL2)
add_library(PkgConfig::SDL2_EXTRAS INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::SDL2_EXTRAS INTERFACE SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
                      SDL2_mixer::SDL2_mixer)
set(SDL2_EXTRAS_INCLUDE_DIRS "${_inc}/SDL2")
set(SDL2_EXTRAS_FOUND TRUE)
set(SDL2_FOUND TRUE)

_tweeko_web_library(SQLite::SQLite3 libsqlite3.a INCLUDES "${_inc}")
set(SQLite3_FOUND TRUE)

_tweeko_web_library(fmt::fmt libfmt.a INCLUDES "${_inc}")
set(fmt_FOUND TRUE)

_tweeko_web_library(PkgConfig::LZ4 liblz4.a INCLUDES "${_inc}")
add_library(LZ4::lz4 INTERFACE IMPORTED GLOBAL)
target_link_libraries(LZ4::lz4 INTERFACE PkgConfig::LZ4)
set(LZ4_FOUND TRUE)

unset(_inc)

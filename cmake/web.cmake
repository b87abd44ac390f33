# The browser build's libraries: the static ones scripts/web/build-deps.sh built into
# KICKABOUT_WEB_PREFIX, given the target names the native build gets from find_package, so
# the layers below are declared once for both. Header-only CLI11 and nlohmann-json come from
# Debian's packages through a folder holding just their headers: the host's /usr/include must
# never reach the compiler, whose own C library headers it would shadow.
if(NOT KICKABOUT_WEB_PREFIX OR NOT EXISTS ${KICKABOUT_WEB_PREFIX}/.inputs)
  message(FATAL_ERROR "KICKABOUT_WEB_PREFIX must name the libraries scripts/web/build-deps.sh built")
endif()
set(P ${KICKABOUT_WEB_PREFIX})

function(web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${P}/lib/${file})
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
  target_include_directories(${target} INTERFACE ${P}/include)
endfunction()

web_library(web_z libz.a)
web_library(web_png libpng16.a web_z)
web_library(web_freetype libfreetype.a)
target_include_directories(web_freetype INTERFACE ${P}/include/freetype2)
web_library(web_pixman libpixman-1.a)
target_include_directories(web_pixman INTERFACE ${P}/include/pixman-1)
web_library(box2d::box2d libbox2d.a)
web_library(PkgConfig::CAIRO libcairo.a web_pixman web_freetype web_png)
target_include_directories(PkgConfig::CAIRO INTERFACE ${P}/include/cairo)
web_library(SDL2::SDL2 libSDL2.a)
target_include_directories(SDL2::SDL2 INTERFACE ${P}/include/SDL2)
# A plain -I: the compiler's own SDL 1 headers must not come before SDL2's.
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_NO_SYSTEM ON)
web_library(PkgConfig::SDL2TTF libSDL2_ttf.a SDL2::SDL2 web_freetype)
web_library(mbedcrypto libmbedcrypto.a)

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir CLI nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps.sh")
  endif()
  if(NOT IS_SYMLINK ${host_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # the page has no threads

# Emscripten's libc++ has coroutines only as <experimental/coroutine>.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/src/web/compat)
set(KICKABOUT_WEB_EH "-fwasm-exceptions" CACHE STRING "exceptions flag")
add_compile_options(-Wno-deprecated-experimental-coroutine ${KICKABOUT_WEB_EH})
add_link_options(${KICKABOUT_WEB_EH})

# kick_web_page(TARGET): links TARGET as the page's module (kickabout.js and .wasm) into
# ${CMAKE_BINARY_DIR}/module; scripts/web/site.mjs makes the page of it in
# ${CMAKE_BINARY_DIR}/site (the module shrunk and minified, the shell's files, compressed copies).
function(kick_web_page target)
  set(module ${CMAKE_BINARY_DIR}/module)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(web ${CMAKE_CURRENT_SOURCE_DIR}/src/web)
  # The fonts are the cut the game carries inside itself (art/fonts.h): no font files in the page.
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${module}
    LINK_DEPENDS "${web}/js/pre.js;${web}/js/old-save.js;${web}/js/pictures.js;${web}/js/net.js;${web}/js/audio.js;${web}/js/canvas-size.js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    # The picture cache's folder (src/web/js/pictures.js) is Emscripten's file system in memory.
    -sFORCE_FILESYSTEM=1
    # SDL's GL renderer uses no WebGL extension: turning every one on cost a phone 0.15 s of
    # main() (a round trip to the GPU process each).
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # The canvas is resized only when its size changes (src/web/js/canvas-size.js).
    "SHELL:--js-library ${web}/js/canvas-size.js"
    # (SHELL: keeps CMake from folding the --pre-js options into one)
    "SHELL:--pre-js ${web}/js/pre.js" "SHELL:--pre-js ${web}/js/old-save.js" "SHELL:--pre-js ${web}/js/net.js"
    "SHELL:--pre-js ${web}/js/pictures.js" "SHELL:--pre-js ${web}/js/audio.js"
    # Emscripten's own SDL2 port adds these; our SDL2 from its source package needs them named
    # (in a file: a '$' on the command line would meet the shell).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/js/library-funcs.txt
    "-sEXPORTED_FUNCTIONS=[_main,_kickabout_query]"
    "-sEXPORTED_RUNTIME_METHODS=[ccall]")
  # The relay's JavaScript client from npm (its lock file pins it), bundled by esbuild.
  set(relay ${web}/relay)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/relay)
  add_custom_command(OUTPUT ${site}/relay.js
    COMMAND ${CMAKE_COMMAND} -E copy ${relay}/package.json ${relay}/package-lock.json ${relay}/entry.js
            ${CMAKE_BINARY_DIR}/relay/
    COMMAND npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
    COMMAND esbuild entry.js --bundle --minify --format=iife --target=es2020 --log-level=warning
            --outfile=${site}/relay.js
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/relay
    DEPENDS ${relay}/entry.js ${relay}/package.json ${relay}/package-lock.json
    COMMENT "Bundling the relay's JavaScript client")
  add_custom_target(web_relay DEPENDS ${site}/relay.js)
  # Laid out on every build (it takes milliseconds): the shell's files change without a link.
  add_custom_target(web_site ALL
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs node ${CMAKE_CURRENT_SOURCE_DIR}/scripts/web/site.mjs ${module} ${web}/shell ${site}
    DEPENDS ${target} web_relay
    COMMENT "Laying out the page in ${site}")
endfunction()

# kick_web_speed(): bench/web/web_speed.cpp for node, on the same libraries as the page, built only
# when asked for (scripts/web/flags.sh measures the libraries' optimisation with it).
function(kick_web_speed)
  add_executable(kickabout_web_speed EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/bench/web/web_speed.cpp)
  target_link_libraries(kickabout_web_speed PRIVATE kick_scenes kick_headless kick_seam kick_art ${KICK_GAME} ${KICK_ENGINE}
    PkgConfig::CAIRO)
  set_target_properties(kickabout_web_speed PROPERTIES SUFFIX ".js")
  # The host's fonts are read where Debian keeps them, through node's file system.
  # Compiled as node loads it (its fetch cannot read a file path).
  target_link_options(kickabout_web_speed PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0)
endfunction()

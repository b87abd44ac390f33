#!/usr/bin/env bash
# Builds the C libraries of the browser build from Debian's source packages with
# Debian's Emscripten, into a prefix in a cache outside the checkout:
#   ${KICKABOUT_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/kickabout/web-deps}/<key>
# The key hashes this script, its patches, the compiler's version and every source
# package's version, so a second build finds the prefix and compiles nothing.
# Progress goes to standard error; the prefix is the one line on standard output.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${KICKABOUT_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/kickabout/web-deps}
jobs=${KICKABOUT_WEB_JOBS:-6}
[ "$jobs" -gt 6 ] && jobs=6          # the machine is shared
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)

# Debian source package names (the build order is at the end).
PACKAGES=(zlib libpng1.6 box2d freetype pixman cairo libsdl2 libsdl2-ttf mbedtls)
# Each library's optimisation (docs/web.md has the measurements behind the choice).
# KICKABOUT_WEB_DEPS_OPT="cairo=-O2 pixman=-Os" overrides some for an experiment; it is part of
# the key, so such a build sits beside the others and is never taken for them.
# pixman fills the pictures' pixels and Cairo drives it: painting is where the page spends its
# CPU; the others are smallest at -Oz and no slower where the game meets them.
declare -A OPT=([zlib]=-Oz [libpng1.6]=-Oz [box2d]=-Os [freetype]=-Oz [pixman]=-O2 [cairo]=-Os
  [libsdl2]=-Oz [libsdl2-ttf]=-Oz [mbedtls]=-Oz)
for o in ${KICKABOUT_WEB_DEPS_OPT:-}; do
  [ -n "${OPT[${o%%=*}]+x}" ] || { echo "unknown library in KICKABOUT_WEB_DEPS_OPT: $o" >&2; exit 1; }
  OPT[${o%%=*}]=${o#*=}
done

say() { printf '[web-deps %s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
die() { say "error: $*"; exit 1; }

mkdir -p "$cache"
# The source packages and the apt state are shared: one lookup at a time. A build holds only
# its own key's lock, so builds of libraries already made are never held up behind it.
exec 9>"$cache/.lock"
flock 9

# --- Source packages -----------------------------------------------------------
# A private apt configuration holds the deb-src entries: the machine's own sources
# are left as they were, and no root is needed for this part.
apt_dir="$cache/apt"
APT=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
     -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
     -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")

add_deb_src() {
  rm -rf "$apt_dir/sources.list.d"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local out="$apt_dir/sources.list.d/kickabout-src.sources" f
  : >"$out"
  # Debian's own entries only (deb822 stanzas and one-line entries), as deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v RS= -v ORS='\n\n' '/debian-archive-keyring|deb\.debian\.org|security\.debian\.org/ {
      sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); print }' "$f" >>"$out"
  done
  local one="$apt_dir/sources.list.d/kickabout-src.list"
  : >"$one"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb[[:space:]].*debian\.org' "$f" | sed 's/^deb[[:space:]]/deb-src /' >>"$one" || true
  done
}
remove_deb_src() { rm -rf "$apt_dir/sources.list.d" "$apt_dir/lists" "$apt_dir/cache"; }

srcdir="$cache/src"
mkdir -p "$srcdir"
declare -A VERSION DSC

# Picks the newest version whose files all download; a mirror missing the Debian part
# of a package still gives its .dsc and upstream tarball, which are used as they are.
fetch_package() {
  local pkg=$1 v
  mapfile -t versions < <(apt-cache "${APT[@]}" showsrc "$pkg" 2>/dev/null |
    awk -v p="$pkg" '/^Package:/{ok=($2==p)} ok&&/^Version:/{print $2}' | sort -u | sort -rV)
  [ ${#versions[@]} -gt 0 ] || die "no source package $pkg (is a Debian mirror reachable?)"
  for v in "${versions[@]}"; do
    if (cd "$srcdir" && apt-get "${APT[@]}" source --download-only -qq "$pkg=$v" >/dev/null 2>&1); then
      VERSION[$pkg]=$v; return 0
    fi
  done
  VERSION[$pkg]=${versions[0]}
  say "warning: $pkg ${versions[0]}: the mirror lacks part of it; using what it has"
}

dsc_of() { # the .dsc file of a package's chosen version
  local pkg=$1 v=${VERSION[$1]}
  v=${v#*:}
  echo "$srcdir/${pkg}_${v}.dsc"
}

offline=0
add_deb_src
say "looking up Debian source packages"
if apt-get "${APT[@]}" update -qq >/dev/null 2>&1; then
  for p in "${PACKAGES[@]}"; do fetch_package "$p"; done
else
  offline=1
fi
remove_deb_src

script_hash=$(cat "$0" "$here"/patches/*.patch | sha256sum | cut -c1-16)
emcc_version=$(emcc --version 2>/dev/null | head -1)
flag_lines=$(for p in "${PACKAGES[@]}"; do echo "flags $p ${OPT[$p]}"; done)
if [ $offline = 1 ]; then
  # No mirror: a finished prefix built by this very script with the same flags will do.
  best=$(for f in "$cache"/*/.inputs; do
      [ -f "$f" ] && grep -qx "script $script_hash" "$f" &&
        [ "$(grep '^flags ' "$f")" = "$flag_lines" ] && echo "$f"
    done 2>/dev/null | xargs -r ls -t | head -1 || true)
  [ -n "$best" ] || die "no Debian mirror reachable and no cached build of these libraries"
  say "offline: using the cached libraries in $(dirname "$best")"
  echo "$(dirname "$best")"
  exit 0
fi

inputs=$(
  echo "script $script_hash"
  echo "emcc $emcc_version"
  for p in "${PACKAGES[@]}"; do echo "source $p ${VERSION[$p]}"; done
  echo "$flag_lines"
)
key=$(echo "$inputs" | sha256sum | cut -c1-16)
prefix="$cache/$key"
if [ -f "$prefix/.inputs" ]; then
  say "libraries up to date in $prefix"
  echo "$prefix"
  exit 0
fi
exec 8>"$cache/.lock-$key"
flock 8        # one build of these libraries at a time
exec 9>&-      # the sources are fetched: other lookups may go on
if [ -f "$prefix/.inputs" ]; then  # built by another run meanwhile
  say "libraries up to date in $prefix"
  echo "$prefix"
  exit 0
fi

# --- Building ------------------------------------------------------------------
work="$cache/build-$key"
logs="$work/logs"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$logs" "$prefix"
trap 'say "failed; the logs are in $logs"' ERR
export NODE_PATH=/usr/share/nodejs      # emcc's JavaScript passes need acorn
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"

started=$(date +%s)
# Sets the package's flags for what follows and says what is being built.
begin() {
  export CFLAGS="${OPT[$1]}" CXXFLAGS="${OPT[$1]}"
  say "[$(( $(date +%s) - started )) s] $1 ${VERSION[$1]} (${OPT[$1]}): $2"
}
run() { # runs a command with its output in the package's log
  local log=$1; shift
  if ! "$@" >>"$log" 2>&1; then tail -n 30 "$log" >&2; die "$* failed (log: $log)"; fi
}

unpack() { # unpacks a source package (Debian's patches applied) into $work/<pkg>
  local pkg=$1 d="$work/$1" dsc orig
  dsc=$(dsc_of "$pkg")
  if ! dpkg-source --no-check -x "$dsc" "$d" >>"$logs/$pkg.log" 2>&1; then
    # Only the upstream tarball arrived: use it without Debian's changes.
    orig=$(awk '/^Files:/{f=1; next} /^[^ ]/{f=0} f{print $3}' "$dsc" |
      grep -E '\.orig\.tar\.[a-z0-9]+$' | head -1)
    [ -n "$orig" ] && [ -f "$srcdir/$orig" ] || die "no source of $pkg"
    rm -rf "$d"; mkdir -p "$d"
    tar -xf "$srcdir/$orig" -C "$d" --strip-components=1
  fi
  echo "$d"
}

cmake_build() { # cmake_build PKG SRC [cmake options...]
  local pkg=$1 src=$2; shift 2
  run "$logs/$pkg.log" emcmake cmake -S "$src" -B "$src/_build" -G Ninja \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS_MINSIZEREL=-DNDEBUG -DCMAKE_CXX_FLAGS_MINSIZEREL=-DNDEBUG \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  run "$logs/$pkg.log" cmake --build "$src/_build" -j "$jobs"
  run "$logs/$pkg.log" cmake --install "$src/_build"
}

configure_build() { # configure_build PKG SRC [configure options...]
  local pkg=$1 src=$2; shift 2
  # Debian's patches touch Makefile.am and configure.ac (Debian regenerates with autoreconf);
  # the shipped configure and Makefile.in do for us, so make must not try to regenerate them.
  local t=$(( $(date +%s) - 60 ))
  find "$src" -exec touch -h -d "@$t" {} +
  find "$src" -name aclocal.m4 -exec touch -d "@$((t + 1))" {} +
  find "$src" -name configure -exec touch -d "@$((t + 2))" {} +
  find "$src" \( -name Makefile.in -o -name config.h.in \) -exec touch -d "@$((t + 3))" {} +
  # Older packages' config.sub does not know Emscripten: Debian's current one does.
  find "$src" -name config.sub -exec cp /usr/share/misc/config.sub {} \;
  find "$src" -name config.guess -exec cp /usr/share/misc/config.guess {} \;
  (cd "$src" && run "$logs/$pkg.log" emconfigure ./configure --host=wasm32-unknown-emscripten \
     --prefix="$prefix" --disable-shared --enable-static "$@")
}

# zlib
build_zlib() {
  begin zlib "configure, build"
  d=$(unpack zlib)
  (cd "$d" && run "$logs/zlib.log" emconfigure ./configure --static --prefix="$prefix" &&
    run "$logs/zlib.log" emmake make -j "$jobs" libz.a && run "$logs/zlib.log" emmake make install)
}

# libpng: a full install, for Cairo looks for its .pc file
build_libpng1_6() {
  begin libpng1.6 "configure, build"
  d=$(unpack libpng1.6)
  configure_build libpng1.6 "$d" --disable-tools --disable-hardware-optimizations
  (cd "$d" && run "$logs/libpng1.6.log" emmake make -j "$jobs" install)
}

# Box2D
build_box2d() {
  begin box2d "build"
  d=$(unpack box2d)
  cmake_build box2d "$d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

# FreeType reads only the two DejaVu faces (TrueType outlines, cmaps 4 and 12) and renders
# them anti-aliased: one font driver, the SFNT tables and the smooth renderer are registered,
# so the linker leaves out every other driver, and what those faces never use is switched off
# (no hinting bytecode: the labels are drawn large and unhinted; no compressed, bitmap,
# colour, variable or Mac fonts, no PostScript names). No HarfBuzz, zlib, bzip2, PNG or Brotli.
build_freetype() {
  begin freetype "trim, build"
  d=$(unpack freetype)
  printf 'FT_USE_MODULE( %s )\n' "FT_Driver_ClassRec, tt_driver_class" "FT_Module_Class, sfnt_module_class" \
    "FT_Renderer_Class, ft_smooth_renderer_class" >"$d/include/freetype/config/ftmodule.h"
  local off o
  off=(FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_POSTSCRIPT_NAMES
    FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
    FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS
    TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_SFNT_NAMES
    TT_CONFIG_CMAP_FORMAT_0 TT_CONFIG_CMAP_FORMAT_2 TT_CONFIG_CMAP_FORMAT_6 TT_CONFIG_CMAP_FORMAT_8
    TT_CONFIG_CMAP_FORMAT_10 TT_CONFIG_CMAP_FORMAT_13 TT_CONFIG_CMAP_FORMAT_14
    TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING
    TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF)
  for o in "${off[@]}"; do
    grep -q "^#define $o\\b" "$d/include/freetype/config/ftoption.h" || die "freetype: no option $o to switch off"
    sed -i "s|^#define $o\\b.*|/* $o: off for the page */|" "$d/include/freetype/config/ftoption.h"
  done
  cmake_build freetype "$d" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
}

# pixman without SIMD, and without what Cairo never asks of it on the page (pixman-*.patch):
# dithering, and the float combiners of wide formats and operators the game does not draw with.
build_pixman() {
  begin pixman "patch, configure, build"
  d=$(unpack pixman)
  for p in "$here"/patches/pixman-*.patch; do
    run "$logs/pixman.log" patch -d "$d" -p1 -i "$p"
  done
  configure_build pixman "$d" --disable-openmp --disable-loongson-mmi \
    --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd \
    --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 \
    --disable-gcc-inline-asm --disable-gtk --disable-libpng
  (cd "$d" && run "$logs/pixman.log" emmake make -j "$jobs" -C pixman install &&
    run "$logs/pixman.log" emmake make install-pkgconfigDATA)
}

# Cairo: image surfaces, FreeType fonts and PNG; no fontconfig, X, PDF, PS or SVG.
build_cairo() {
  begin cairo "patch, configure, build"
  d=$(unpack cairo)
  for p in "$here"/patches/cairo-*.patch; do
    run "$logs/cairo.log" patch -d "$d" -p1 -i "$p"
  done
  # No threads in the page: Cairo is told so (CAIRO_NO_MUTEX) instead of finding no mutex.
  CPPFLAGS="$CPPFLAGS -DCAIRO_NO_MUTEX=1" configure_build cairo "$d" --enable-ft --disable-fc --enable-png --disable-xlib --disable-xcb \
    --disable-xlib-xrender --disable-qt --disable-quartz --disable-win32 --disable-gl \
    --disable-glesv2 --disable-glesv3 --disable-egl --disable-glx --disable-script \
    --disable-ps --disable-pdf --disable-svg --disable-interpreter --disable-trace \
    --disable-gobject --disable-valgrind --disable-symbol-lookup --disable-full-testing \
    --enable-pthread=no --without-x ax_cv_c_float_words_bigendian=no
  (cd "$d" && run "$logs/cairo.log" emmake make -j "$jobs" -C src install)
}

# SDL2 with its own Emscripten back end, no threads and no audio (the page plays its sound
# through an AudioWorklet of its own: src/web/js/audio.js).
build_libsdl2() {
  begin libsdl2 "build"
  d=$(unpack libsdl2)
  # No YUV video, RLE surfaces or blits from 1- and 8-bit or 16-bit 565 surfaces: the game
  # uploads 32-bit pictures only; the software renderer (the fallback without WebGL) keeps its
  # 32-bit blits.
  CFLAGS="$CFLAGS -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0 -DSDL_HAVE_BLIT_N_RGB565=0" \
  cmake_build libsdl2 "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF \
    -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_CCACHE=OFF
}

# mbed TLS: only its crypto library, and of it only what signs and seals online play's messages
# (HMAC-SHA256, X25519): its configuration, installed with its headers so the game compiles
# against the same one, names nothing else (no other hash, curve, cipher or TLS); no programs
# or tests.
build_mbedtls() {
  begin mbedtls "configure, build"
  d=$(unpack mbedtls)
  cat >"$d/include/mbedtls/config.h" <<'CONFIG'
/* The page's mbed TLS: HMAC-SHA256 and X25519 key agreement (scripts/web/build-deps.sh). */
#ifndef MBEDTLS_CONFIG_H
#define MBEDTLS_CONFIG_H
#define MBEDTLS_BIGNUM_C
#define MBEDTLS_ECP_C
#define MBEDTLS_ECP_DP_CURVE25519_ENABLED
#define MBEDTLS_ECDH_C
#define MBEDTLS_MD_C
#define MBEDTLS_SHA256_C
/* The curve's blinding draws from the random source the game always passes. */
#define MBEDTLS_ECP_NO_INTERNAL_RNG
#include "mbedtls/check_config.h"
#endif
CONFIG
  cmake_build mbedtls "$d" -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF \
    -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF
}

# SDL2_ttf on our FreeType, without HarfBuzz.
build_libsdl2_ttf() {
  begin libsdl2-ttf "build"
  d=$(unpack libsdl2-ttf)
  cmake_build libsdl2-ttf "$d" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIR_ft2build="$prefix/include/freetype2" \
    -DFREETYPE_INCLUDE_DIR_freetype2="$prefix/include/freetype2"
}

# Two lines of builds side by side: a configure step is one long serial run of compiler
# checks (SDL2's and Cairo's take minutes), so each line gets half the jobs and the other
# line keeps the machine busy meanwhile. SDL2_ttf needs both lines' libraries.
all_jobs=$jobs
jobs=$(( all_jobs > 1 ? all_jobs / 2 : 1 ))
( build_box2d; build_libsdl2; build_mbedtls ) &
second=$!
build_zlib; build_libpng1_6; build_freetype; build_pixman; build_cairo
wait "$second" || die "the second line of builds failed (logs: $logs)"
jobs=$all_jobs
build_libsdl2_ttf

echo "$inputs" >"$prefix/.inputs"
rm -rf "$work"
say "done in $(( $(date +%s) - started )) s: $prefix"
echo "$prefix"

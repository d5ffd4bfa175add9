#!/usr/bin/env bash
# Builds the libraries of the Windows build (GMP, MPFR, zlib, libpng, wxWidgets 3.2's
# MSW port, GoogleTest, mimalloc), static, with MinGW-w64, from Debian's own source packages, once
# per machine into a cache folder outside the repository; prints that folder's path.
#   windows-deps.sh            build what is missing, print the prefix
#   windows-deps.sh --print    print the prefix only (nothing is built)
# The folder's name carries the libraries' versions and this recipe's revision, so a new
# Debian version or a changed recipe builds a new folder beside the old one. A folder is
# used only once its build finished (the stamp file), so an interrupted build starts over.
set -euo pipefail

# Bump when a configure line below changes: the old cache no longer fits.
recipe=3
host=x86_64-w64-mingw32
jobs=${WINDOWS_DEPS_JOBS:-4}
cache_root=${PRECISION_LAB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/precision-lab}

log() { echo "windows-deps: $*" >&2; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
apt_get() { as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 "$@"; }

# The Debian source version behind an installed binary package ("" when not installed).
installed_source_version() {
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true
}
# Upstream part of a Debian version: no epoch, no revision, no repack suffix.
upstream() { local v=${1#*:}; v=${v%-*}; v=${v%%+*}; echo "${v%.dfsg}"; }

# The toolchain and Wine, and the Linux packages whose sources we build (their versions
# name the cache, and the same versions are built for Windows).
need=(g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev m4 make
      libgmp-dev libmpfr-dev zlib1g-dev libpng-dev libwxgtk3.2-dev libgtest-dev libmimalloc-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] && [ "${1:-}" != --print ]; then
  log "installing ${missing[*]}"
  apt_get update >&2
  apt_get install -y --no-install-recommends "${missing[@]}" >&2
fi

declare -A source_of=([gmp]=libgmp-dev [mpfr4]=libmpfr-dev [zlib]=zlib1g-dev
                      [libpng1.6]=libpng-dev [wxwidgets3.2]=libwxgtk3.2-dev
                      [googletest]=libgtest-dev [mimalloc]=libmimalloc-dev)
declare -A version
key=windows-r$recipe
for src in gmp mpfr4 zlib libpng1.6 wxwidgets3.2 googletest mimalloc; do
  version[$src]=$(installed_source_version "${source_of[$src]}")
  [ -n "${version[$src]}" ] || { log "${source_of[$src]} is not installed"; exit 1; }
  key+=-${src%[0-9].[0-9]}-$(upstream "${version[$src]}")
done
prefix=$cache_root/$key
if [ "${1:-}" = --print ] || [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# apt-get source needs deb-src entries: the machine's own Debian sources, as deb-src.
ensure_deb_src() {
  if apt-get source --print-uris gmp="${version[gmp]}" 2>/dev/null | grep -q "^'"; then return; fi
  local list=/etc/apt/sources.list.d/precision-lab-src.sources
  log "adding deb-src entries of the existing apt sources ($list)"
  local tmp; tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list" ] || continue
    awk 'BEGIN{RS=""; ORS="\n\n"} /Types:[^\n]*deb/ && /debian/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/Types: deb-src\nURIs: \1/p' /etc/apt/sources.list \
      | awk '{ if ($1=="URIs:") { printf "URIs: %s\nSuites: %s\nComponents:", $2, $3;
                                   for (i=4;i<=NF;i++) printf " %s", $i; printf "\n\n" }
               else print }' >>"$tmp"
  fi
  [ -s "$tmp" ] || { log "no Debian apt source to derive a deb-src entry from"; exit 1; }
  as_root install -m 0644 "$tmp" "$list"
  rm -f "$tmp"
  apt_get update >&2
}

work=$prefix.build
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
ensure_deb_src
started=$(date +%s)

# Fetches and unpacks one source package (patched as Debian builds it); prints its folder.
fetch() {
  local src=$1
  # The installed version first; when the archive no longer serves it (a security
  # update moved on, a mirror lacks a file), the other versions it lists, newest first.
  local v
  for v in "${version[$src]}" $(apt-cache showsrc --only-source "$src" 2>/dev/null |
                                sed -n 's/^Version: //p' | sort -rV); do
    [ "$(upstream "$v")" = "$(upstream "${version[$src]}")" ] || continue
    if (cd "$work/src" && apt-get source --only-source "$src=$v") >>"$work/fetch-$src.log" 2>&1; then
      find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "${src%[0-9].[0-9]}*" | head -1
      return
    fi
  done
  log "apt-get source $src failed, see $work/fetch-$src.log"
  exit 1
}
# Runs one build step at the lowest priority, its output in a log of its own.
step() {
  local name=$1; shift
  log "$name"
  if ! nice -n 19 "$@" >>"$work/$name.log" 2>&1; then
    log "$name failed; the last lines of $work/$name.log:"
    tail -n 30 "$work/$name.log" >&2
    exit 1
  fi
}

export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
export CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=

build_gmp() {
  local dir; dir=$(fetch gmp)
  # Debian's repacked tarball has no doc/; configure still lists its Makefile.
  if [ ! -f "$dir/doc/Makefile.in" ]; then
    mkdir -p "$dir/doc"
    printf 'all install install-data install-exec check installcheck clean distclean mostlyclean maintainer-clean uninstall info dvi pdf ps html install-info install-dvi install-html install-pdf install-ps install-strip tags ctags distdir:\n\t@:\n' >"$dir/doc/Makefile.in"
  fi
  cd "$dir"
  # gmpxx too: the viewer's suite checks against an exact model in GMP's C++ classes.
  step gmp-configure ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
       --enable-cxx
  step gmp-make make -j "$jobs"
  step gmp-install make install
}

build_mpfr() {
  local dir; dir=$(fetch mpfr4)
  cd "$dir"
  step mpfr-configure ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
       --with-gmp="$prefix"
  step mpfr-make make -j "$jobs"
  step mpfr-install make install
}

build_zlib() {
  local dir; dir=$(fetch zlib)
  cd "$dir"
  # The tarball lacks win32/Makefile.gcc; zlib's own configure cross-builds with CHOST.
  step zlib-configure env CHOST=$host ./configure --static --prefix="$prefix"
  step zlib-make make -j "$jobs" libz.a
  step zlib-install make install
}

build_libpng() {
  local dir; dir=$(fetch libpng1.6)
  cd "$dir"
  step libpng-configure ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static
  step libpng-make make -j "$jobs"
  step libpng-install make install
}

build_wx() {
  local dir; dir=$(fetch wxwidgets3.2)
  cd "$dir"
  # The tarball lacks the bundled image and XML libraries: our zlib and libpng, the rest off.
  mkdir -p msw-build && cd msw-build
  step wx-configure ../configure --host=$host --prefix="$prefix" --with-msw --disable-shared \
       --enable-unicode --with-zlib=sys --with-libpng=sys --without-libjpeg --without-libtiff \
       --without-expat --without-regex --without-liblzma --without-opengl \
       --disable-xrc --disable-richtext --disable-stc --disable-webview \
       --disable-mediactrl --disable-propgrid --disable-ribbon --disable-html --disable-aui \
       --disable-debug_flag --disable-compat30 --disable-tests
  step wx-make make -j "$jobs"
  step wx-install make install
}

build_gtest() {
  # libgtest-dev ships GoogleTest's sources; built with the same compiler as the tests.
  local dir=$work/gtest-build
  step gtest-configure cmake -S /usr/src/googletest -B "$dir" \
       -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=$CC -DCMAKE_CXX_COMPILER=$CXX \
       -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF \
       -DBUILD_SHARED_LIBS=OFF
  step gtest-make cmake --build "$dir" -j "$jobs"
  step gtest-install cmake --install "$dir"
}

build_mimalloc() {
  # The allocator the programs' malloc goes to (lab/host_allocator_windows.cpp):
  # its own entry points only, the routing is ours.
  local dir; dir=$(fetch mimalloc)
  step mimalloc-configure cmake -S "$dir" -B "$dir/msw-build" \
       -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=$CC -DCMAKE_CXX_COMPILER=$CXX \
       -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DMI_INSTALL_TOPLEVEL=ON \
       -DMI_OVERRIDE=OFF -DMI_BUILD_SHARED=OFF -DMI_BUILD_OBJECT=OFF -DMI_BUILD_TESTS=OFF
  step mimalloc-make cmake --build "$dir/msw-build" -j "$jobs"
  step mimalloc-install cmake --install "$dir/msw-build"
}

# Two chains side by side: the arithmetic, and the images with the toolkit on top.
( build_gmp; build_mpfr; build_gtest; build_mimalloc ) &
arith=$!
( build_zlib; build_libpng; build_wx ) &
images=$!
status=0
wait $arith || status=1
wait $images || status=1
[ $status -eq 0 ] || { log "failed; the logs stay in $work"; exit 1; }

touch "$prefix/.complete"
rm -rf "$work"
log "built in $(( $(date +%s) - started )) s into $prefix"
echo "$prefix"

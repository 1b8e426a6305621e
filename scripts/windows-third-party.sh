#!/usr/bin/env bash
# Builds the libraries of the Windows build for x86_64-w64-mingw32 into DIR/prefix
# (DIR defaults to build-windows/third_party), from the same Debian versions as the Linux build:
#   - nlohmann-json, Asio, spdlog and fmt: the headers of the installed -dev packages (header-only use);
#   - ICU's common library and Brotli: the Debian source packages of the installed libraries, fetched
#     with apt-get source through a private sources list (the system's own lists stay untouched);
#   - GoogleTest: Debian's source copy from the googletest package.
# Each library is built once per version and per revision of this script (a stamp in the prefix).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build-windows/third_party}")
prefix=$dir/prefix
jobs=${VANTREL_JOBS:-4}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32
revision=$(sha256sum "$0" | cut -c1-12)
mkdir -p "$prefix/include" "$prefix/lib" "$dir/src" "$dir/build"

# The source version of an installed binary package, e.g. libicu-dev → 72.1-3+deb12u1.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }

# The folder of an installed package's file that ends with SUFFIX, e.g. the include folder of json.hpp.
package_folder_of() {
  local paths path
  # grep reads the whole list: stopping early would break dpkg-query's pipe.
  paths=$(dpkg-query -L "$1" | grep -- "$2\$") || true
  path=${paths%%$'\n'*}
  [[ -n $path ]] || { echo "$1 has no file $2" >&2; exit 1; }
  echo "${path%"$2"}"
}

is_built() { [[ -f $prefix/.built-$1 && $(cat "$prefix/.built-$1") == "$2 $revision" ]]; }
mark_built() { echo "$2 $revision" >"$prefix/.built-$1"; }

# apt with its own sources (the system's deb entries as deb-src), lists and cache under DIR/apt.
private_apt() {
  local apt_dir=$dir/apt
  if [[ ! -f $apt_dir/sources.list ]]; then
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local list parts
    eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
    {
      [[ -f $list ]] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$list"
      for file in "$parts"/*.list; do [[ -f $file ]] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$file"; done
    } >"$apt_dir/sources.list.tmp"
    for file in "$parts"/*.sources; do
      [[ -f $file ]] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/parts/$(basename "$file")"
    done
    mv "$apt_dir/sources.list.tmp" "$apt_dir/sources.list"
  fi
  local options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)"
  )
  if [[ ! -f $apt_dir/updated ]]; then
    apt-get "${options[@]}" -q update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
    touch "$apt_dir/updated"
  fi
  apt-get "${options[@]}" "$@"
}

# Fetches and unpacks (with Debian's patches) source package NAME at VERSION under DIR/src; prints its folder.
debian_source() {
  local name=$1 version=$2
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local folder=$dir/src/$name-$upstream
  if [[ ! -f $folder/.unpacked-$version ]]; then
    rm -rf "$folder"
    (cd "$dir/src" && private_apt -q source "$name=$version" >"$dir/src/$name.log" 2>&1) \
      || { cat "$dir/src/$name.log" >&2; exit 1; }
    touch "$folder/.unpacked-$version"
  fi
  echo "$folder"
}

headers() {
  local version
  version="$(source_version nlohmann-json3-dev) $(source_version libasio-dev) $(source_version libspdlog-dev) $(source_version libfmt-dev)"
  is_built headers "$version" && return
  echo "Windows libraries: headers of nlohmann-json, Asio, spdlog, fmt"
  local include=$prefix/include
  rm -rf "$include/nlohmann" "$include/asio" "$include/asio.hpp" "$include/spdlog" "$include/fmt"
  cp -r "$(package_folder_of nlohmann-json3-dev /nlohmann/json.hpp)/nlohmann" "$include/"
  local asio
  asio=$(package_folder_of libasio-dev /asio.hpp)
  cp -r "$asio/asio" "$asio/asio.hpp" "$include/"
  cp -r "$(package_folder_of libspdlog-dev /spdlog/spdlog.h)/spdlog" "$include/"
  cp -r "$(package_folder_of libfmt-dev /fmt/format.h)/fmt" "$include/"
  mark_built headers "$version"
}

# ICU's common library only: case mapping and character properties are compiled into it. Its data
# library (locales, collation, converters) is ICU's empty stub, as nothing here reads ICU data.
icu() {
  local version
  version=$(source_version libicu-dev)
  is_built icu "$version" && return
  echo "Windows libraries: ICU $version (common library)"
  local source
  source=$(debian_source icu "$version")/source
  # A cross build of ICU reads a few settings from a configured build for this machine.
  local native=$dir/build/icu-native cross=$dir/build/icu
  rm -rf "$native" "$cross"
  mkdir -p "$native" "$cross"
  (cd "$native" && "$source/configure" --disable-tests --disable-samples --disable-extras >configure.log 2>&1 \
    && make config/icucross.mk config/icucross.inc >make.log 2>&1) || { cat "$native"/*.log >&2; exit 1; }
  (cd "$cross" && CC=$triple-gcc-posix CXX=$triple-g++-posix "$source/configure" --host=$triple \
    --with-cross-build="$native" --prefix="$prefix" --enable-static --disable-shared --disable-tools \
    --disable-tests --disable-samples --disable-extras --disable-icuio --disable-layoutex \
    --with-data-packaging=static >configure.log 2>&1 && mkdir -p lib bin \
    && make -j"$jobs" -C stubdata >make.log 2>&1 && make -j"$jobs" -C common >>make.log 2>&1 \
    && make -C stubdata install >>make.log 2>&1 && make -C common install >>make.log 2>&1) \
    || { tail -n 30 "$cross"/*.log >&2; exit 1; }
  mark_built icu "$version"
}

brotli() {
  local version
  version=$(source_version libbrotli-dev)
  is_built brotli "$version" && return
  echo "Windows libraries: Brotli $version"
  local source build=$dir/build/brotli
  source=$(debian_source brotli "$version")
  rm -rf "$build"
  (cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DBROTLI_DISABLE_TESTS=ON >"$dir/build/brotli.log" 2>&1 \
    && cmake --build "$build" -j"$jobs" --target brotlicommon-static brotlidec-static brotlienc-static \
      >>"$dir/build/brotli.log" 2>&1) || { tail -n 30 "$dir/build/brotli.log" >&2; exit 1; }
  cp "$build"/libbrotli{common,dec,enc}-static.a "$prefix/lib/"
  rm -rf "$prefix/include/brotli"
  cp -r "$source/c/include/brotli" "$prefix/include/"
  mark_built brotli "$version"
}

googletest() {
  local version
  version=$(source_version googletest)
  is_built googletest "$version" && return
  echo "Windows libraries: GoogleTest $version"
  local source build=$dir/build/googletest
  source=$(package_folder_of googletest /googlemock/CMakeLists.txt)
  rm -rf "$build"
  (cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$dir/build/googletest.log" 2>&1 \
    && cmake --build "$build" -j"$jobs" >>"$dir/build/googletest.log" 2>&1 \
    && cmake --install "$build" >>"$dir/build/googletest.log" 2>&1) \
    || { tail -n 30 "$dir/build/googletest.log" >&2; exit 1; }
  mark_built googletest "$version"
}

headers
icu
brotli
googletest

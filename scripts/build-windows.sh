#!/usr/bin/env bash
# Cross-builds the Windows executables and their tests into build-windows/, after the build for this
# machine (build/), whose interface asset table it embeds. Its libraries are built once into
# build-windows/third_party.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/windows-third-party.sh build-windows/third_party
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DVANTREL_THIRD_PARTY="$PWD/build-windows/third_party/prefix" \
  -DVANTREL_ASSET_TABLE="$PWD/build/generated/asset_table_data.cpp" >/dev/null
cmake --build build-windows "$@"

#!/usr/bin/env bash
# Cross-builds the Windows executables and runs their tests under Wine, in a fresh prefix that the
# test run makes and removes. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
ctest --test-dir build-windows --output-on-failure --timeout 300 -j "$(nproc)" "$@"

#!/bin/sh
# The Windows build's emulator: runs a Windows program under Wine in the test run's prefix
# (WINEPREFIX, made by scripts/wine-prefix.sh) and answers the program's exit code.
set -eu
if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX/drive_c" ]; then
  echo "wine-run.sh: no Wine prefix at '${WINEPREFIX:-}' (scripts/wine-prefix.sh start makes one)" >&2
  exit 2
fi
# No Mono or Gecko: a prefix never offers to download them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$@"

#!/usr/bin/env bash
# A Wine prefix for one test run of the Windows build.
#   wine-prefix.sh start PREFIX   makes PREFIX afresh and leaves its wineserver running (the keeper),
#                                 so that each test program starts in a fraction of a second
#   wine-prefix.sh stop PREFIX    ends the keeper and every program of the prefix, removes PREFIX
# Headless: console programs need no display; windows and GDI go to Wine's null display driver.
# Drive T: is a folder of the prefix, for tests that need a drive's root of their own; so is the share
# \\FILESERVER\PROFILES, which Wine serves from dosdevices/unc/fileserver/profiles.
set -euo pipefail

usage() { echo "usage: $0 start|stop PREFIX" >&2; exit 2; }
(($# == 2)) || usage
action=$1
export WINEPREFIX
WINEPREFIX=$(realpath -m "$2")
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
log=$WINEPREFIX.log

stop() {
  if [[ -d $WINEPREFIX ]]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
}

start() {
  stop
  mkdir -p "$WINEPREFIX"
  local began=$SECONDS
  # Wine's helpers keep the output streams they inherit; a log file keeps them off the caller's pipes,
  # which CTest would otherwise wait on until the prefix is stopped.
  {
    wineserver -p
    wineboot -i
    # The shell gives an executable its own icon only through the .exe association.
    wine reg add 'HKCR\.exe' /ve /d exefile /f
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
    mkdir -p "$WINEPREFIX/drive_t"
    ln -s ../drive_t "$WINEPREFIX/dosdevices/t:"
    mkdir -p "$WINEPREFIX/share_profiles" "$WINEPREFIX/dosdevices/unc/fileserver"
    ln -s ../../../share_profiles "$WINEPREFIX/dosdevices/unc/fileserver/profiles"
  } >"$log" 2>&1 </dev/null || { cat "$log" >&2; exit 1; }
  echo "Wine prefix ready in $((SECONDS - began)) s: $WINEPREFIX"
}

case $action in
  start) start ;;
  stop) stop; rm -f "$log" ;;
  *) usage ;;
esac

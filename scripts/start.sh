#!/usr/bin/env bash
# start.sh [PROGRAM]: starts the built program (build/vantrel of this checkout unless named; further
# arguments are ignored) on the current X display, or on a virtual one (Xvfb) when there is none,
# with a session bus of its own when none is running. When no hive of one's own is found, it shows
# the sample catalogue of samples/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/vantrel}

xvfb_pid=""
sample_registry=""
finish() {
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [[ -n $sample_registry ]]; then rm -rf "$sample_registry"; fi
}
trap finish EXIT

# The registry folder the program reads when VANTREL_REGISTRY_DIR is not set, found as it finds it.
if [[ ${XDG_DATA_HOME:-} == /* ]]; then
  default_registry=$XDG_DATA_HOME/vantrel/registry
elif [[ ${HOME:-} == /* ]]; then
  default_registry=$HOME/.local/share/vantrel/registry
else
  default_registry=registry
fi
if [[ -z ${VANTREL_REGISTRY_DIR:-} && ! -f $default_registry/HKEY_LOCAL_MACHINE.reg && ! -f $default_registry/HKEY_CURRENT_USER.reg ]]; then
  sample_registry=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-samples.XXXXXX")
  "$root/scripts/sample_registry.sh" "$sample_registry"
  export VANTREL_REGISTRY_DIR=$sample_registry
  echo "run: no registry hive in $default_registry; showing the sample catalogue of samples/ (set VANTREL_REGISTRY_DIR to the folder of your own hive files)" >&2
fi

if [[ -n ${DISPLAY:-} ]]; then
  "$program"
  exit
fi

display_number=""
for candidate in $(seq 99 199); do
  if [[ ! -e /tmp/.X11-unix/X$candidate && ! -e /tmp/.X$candidate-lock ]]; then
    display_number=$candidate
    break
  fi
done
if [[ -z $display_number ]]; then
  echo "run: no free X display number for Xvfb" >&2
  exit 1
fi
Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X$display_number ]] && break
  sleep 0.1
done
export DISPLAY=":$display_number"
echo "run: no display; started Xvfb on $DISPLAY" >&2

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  echo "run: no session bus; starting one for the program" >&2
  dbus-run-session -- "$program"
else
  "$program"
fi

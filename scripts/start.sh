#!/usr/bin/env bash
# start.sh [PROGRAM]: starts the built program (build/vantrel of this checkout unless named; further
# arguments are ignored) on the current X display, or on a virtual one (Xvfb) when there is none,
# with a session bus of its own when none is running. When no hive of one's own is found, it shows
# the sample catalogue of samples/: a copy made for this start in a temporary folder, with the
# sample programs built beside the program (its folder's samples/), a user profile of its own
# (LOCALAPPDATA, APPDATA, USERPROFILE) holding the samples' leftovers, and the hive files; at exit
# the sample programs still running are ended and the copy is removed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/vantrel}

xvfb_pid=""
finish() {
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap finish EXIT

sample_folder=""
# Ends the processes whose program lies in the sample copy (the samples the user started).
stop_sample_programs() {
  local image
  for image in $(find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$sample_folder/*" 2>/dev/null); do
    image=${image#/proc/}
    kill "${image%/exe}" 2>/dev/null || true
  done
}
# Whether the process runs; one that only waits to be reaped has ended.
is_running() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}
# Once this script has ended, however it ended (Ctrl+C in a terminal, a test driver's kill), ends the
# sample programs still running and removes the sample copy.
remove_sample_copy_after() {
  trap '' INT TERM HUP
  while is_running "$1"; do sleep 1; done
  stop_sample_programs
  rm -rf "$sample_folder"
}

# The registry folder the program reads when VANTREL_REGISTRY_DIR is not set, found as it finds it.
if [[ ${XDG_DATA_HOME:-} == /* ]]; then
  default_registry=$XDG_DATA_HOME/vantrel/registry
elif [[ ${HOME:-} == /* ]]; then
  default_registry=$HOME/.local/share/vantrel/registry
else
  default_registry=registry
fi
if [[ -z ${VANTREL_REGISTRY_DIR:-} && ! -f $default_registry/HKEY_LOCAL_MACHINE.reg && ! -f $default_registry/HKEY_CURRENT_USER.reg ]]; then
  sample_folder=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-samples.XXXXXX")
  # Its real path, as the kernel names the programs started from it.
  sample_folder=$(cd "$sample_folder" && pwd -P)
  remove_sample_copy_after "$$" </dev/null >/dev/null 2>&1 &
  "$root/scripts/sample_catalogue.sh" "$sample_folder" "$(dirname "$program")/samples"
  export VANTREL_REGISTRY_DIR=$sample_folder/registry
  export LOCALAPPDATA=$sample_folder/profile/AppData/Local
  export APPDATA=$sample_folder/profile/AppData/Roaming
  export USERPROFILE=$sample_folder/profile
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

#!/usr/bin/env bash
# start.sh [PROGRAM]: starts the built program (build/vantrel of this checkout unless named; further
# arguments are ignored) on the current X display, or on a virtual one (Xvfb) when there is none,
# with a session bus of its own when none is running. When no hive of one's own is found, it shows
# the sample catalogue of samples/: a copy made for this start in a temporary folder, with the
# sample programs built beside the program (its folder's samples/), a user profile of its own
# (LOCALAPPDATA, APPDATA, USERPROFILE) holding the samples' leftovers, a data folder of its own
# (XDG_DATA_HOME) for the web view's storage, and the hive files; at exit the sample programs still
# running are ended and the copy is removed. Everything it starts for the program ends with it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/vantrel}

xvfb_pid=""
bus_pid=""
# Ends what this script started for the program: the session bus with every service it started (its
# own process group), and Xvfb.
finish() {
  if [[ -n $bus_pid ]]; then kill -- "-$bus_pid" 2>/dev/null || true; fi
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
  # The web view keeps its storage (the recent list, which also orders the launcher) below the data
  # folder: this start's goes with the copy instead of showing in later runs with one's own hive.
  export XDG_DATA_HOME=$sample_folder/data
  echo "run: no registry hive in $default_registry; showing the sample catalogue of samples/ (set VANTREL_REGISTRY_DIR to the folder of your own hive files)" >&2
fi

if [[ -z ${DISPLAY:-} ]]; then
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
  # In a session of its own: a terminal's Ctrl+C or hang-up would end the display under the program
  # before the program has ended.
  setsid Xvfb ":$display_number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X$display_number ]] && break
    sleep 0.1
  done
  export DISPLAY=":$display_number"
  echo "run: no display; started Xvfb on $DISPLAY" >&2
fi

# Without a session bus the desktop libraries start one for the display, with the accessibility bus
# and the notification daemon on it, and all of them outlive the program. A bus of the user's session
# at $XDG_RUNTIME_DIR/bus is used as it is.
user_bus=${XDG_RUNTIME_DIR:+$XDG_RUNTIME_DIR/bus}
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} && ! -S ${user_bus:-} ]]; then
  # --fork puts the bus in a session of its own, out of reach of the terminal's Ctrl+C, and the
  # services it starts in its process group.
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  bus_pid=${bus##*$'\n'}
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  echo "run: no session bus; starting one for the program" >&2
fi

# In the background, so that a request to end this script (Ctrl+C, a closed terminal, SIGTERM) can
# be passed on at once; the program ends on it as on its tray's Quit. Without the SIGINT and SIGQUIT
# that bash ignores for a job in the background: the programs it starts would keep them ignored.
# Those this script was started with ignored stay so.
(trap - INT QUIT; exec "$program") &
program_pid=$!
trap 'kill -TERM "$program_pid" 2>/dev/null || true; passed_on=1' INT TERM HUP
# A request passed on ends the wait, not the program: then wait again, for the program's own status.
while :; do
  passed_on=0
  wait "$program_pid" && status=0 || status=$?
  ((passed_on)) || break
done
exit "$status"

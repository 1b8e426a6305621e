#!/usr/bin/env bash
# sample_catalogue.sh FOLDER PROGRAMS: makes one start's copy of the sample catalogue (samples/) in
# FOLDER: installs/, the install folders with the sample programs that the build put in the folder
# PROGRAMS installed under their .exe names (samples/programs.list says where); profile/, a user
# profile holding what the samples left in it (AppData/Local, AppData/Roaming, Documents); and
# registry/, the hive files, naming the install folders of this copy.
set -euo pipefail
samples="$(cd "$(dirname "$0")/../samples" && pwd)"
mkdir -p "$1"
folder="$(cd "$1" && pwd)"
programs=$2
for kind in window console uninstaller; do
  if [[ ! -x $programs/sample-$kind ]]; then
    echo "sample_catalogue.sh: no sample program $programs/sample-$kind (build the target sample_programs)" >&2
    exit 1
  fi
done

cp -R "$samples/installs" "$folder/installs"
cp -R "$samples/profile" "$folder/profile"
while read -r kind path; do
  if [[ -z $kind || $kind == \#* ]]; then continue; fi
  mkdir -p "$(dirname "$folder/installs/$path")"
  cp "$programs/sample-$kind" "$folder/installs/$path"
done <"$samples/programs.list"

mkdir -p "$folder/registry"
# As a .reg string holds it.
escaped=${folder//\\/\\\\}
escaped=${escaped//\"/\\\"}
for template in "$samples"/*.reg.in; do
  hive=$(basename "$template" .in)
  while IFS= read -r line || [[ -n $line ]]; do
    printf '%s\n' "${line//@SAMPLES@/"$escaped"}"
  done <"$template" >"$folder/registry/$hive.part"
  mv "$folder/registry/$hive.part" "$folder/registry/$hive"
done

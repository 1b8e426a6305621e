#!/usr/bin/env bash
# sample_registry.sh FOLDER: writes the hive files of the sample catalogue (samples/) into FOLDER, with
# the sample install folders named by their paths in this checkout.
set -euo pipefail
samples="$(cd "$(dirname "$0")/../samples" && pwd)"
folder=$1
mkdir -p "$folder"
# As a .reg string holds it.
escaped=${samples//\\/\\\\}
escaped=${escaped//\"/\\\"}
for template in "$samples"/*.reg.in; do
  hive=$(basename "$template" .in)
  while IFS= read -r line || [[ -n $line ]]; do
    printf '%s\n' "${line//@SAMPLES@/"$escaped"}"
  done <"$template" >"$folder/$hive.part"
  mv "$folder/$hive.part" "$folder/$hive"
done

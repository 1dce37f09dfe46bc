#!/usr/bin/env bash
# Plays the tour twice at one size, with animations and without, each time in the same storage
# folder (moved aside after the run), and fails unless both runs left the same files, byte for
# byte: motion is display only.
# usage: tour-storage.sh WITH_CATALOGUE CATALOGUE SHOT TOUR SIZE WORK
set -euo pipefail
with_catalogue=$1 catalogue=$2 shot=$3 tour=$4 size=$5 work=$6

rm -rf "$work"
mkdir -p "$work"
for run in animated still; do
  flags=()
  if [ "$run" = still ]; then flags=(--no-animations); fi
  mkdir -p "$work/$run-shots"
  (cd "$work/$run-shots" &&
    bash "$with_catalogue" "$catalogue" "$work/$run-requests.log" "$shot" --size "$size" \
      --storage "$work/storage" "${flags[@]}" "$tour" >"$work/$run-events.log")
  mv "$work/storage" "$work/$run"
done
if [ -z "$(find "$work/animated" -type f)" ]; then
  echo "the tour stored nothing to compare" >&2
  exit 1
fi
diff -r "$work/animated" "$work/still"
echo "both runs stored the same $(find "$work/animated" -type f | wc -l) files"

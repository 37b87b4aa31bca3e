#!/usr/bin/env bash
# Building the program's target alone makes the data it reads: one file of
# each folder of the program's data folder (bin/data: the settings, the
# language texts, the scene, the effects, the pictures) is taken away, the
# target Orvide is built, and every file must be back. A file that does not
# come back is put back from where it was kept and the check fails.
# Usage: check-program-data.sh <build folder>
set -euo pipefail
BUILD="${1:?usage: check-program-data.sh <build folder>}"
DATA="$BUILD/bin/data"
[ -d "$DATA" ] || { echo "no data folder $DATA"; exit 1; }

KEPT="$(mktemp -d)"
taken=()
restore() {
  for file in "${taken[@]}"; do
    [ -e "$file" ] || cp -p "$KEPT/$(echo "$file" | md5sum | cut -c1-32)" "$file"
  done
  rm -rf "$KEPT"
}
trap restore EXIT

for folder in "$DATA"/*/; do
  file="$(find "$folder" -type f | sort | head -n 1)"
  [ -n "$file" ] || continue
  mv "$file" "$KEPT/$(echo "$file" | md5sum | cut -c1-32)"
  taken+=("$file")
done
[ "${#taken[@]}" -gt 0 ] || { echo "the data folder $DATA holds no file"; exit 1; }

cmake --build "$BUILD" --target Orvide >"$KEPT/build.log" 2>&1 || {
  cat "$KEPT/build.log"
  exit 1
}
missing=0
for file in "${taken[@]}"; do
  if [ -e "$file" ]; then
    echo "made again: ${file#"$DATA"/}"
  else
    echo "not made by the target Orvide: ${file#"$DATA"/}"
    missing=1
  fi
done
exit "$missing"

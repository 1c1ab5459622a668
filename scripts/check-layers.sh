#!/usr/bin/env bash
# Checks the layering of the code: which folder includes which.
# - platform -> settings -> model -> windows -> app: no folder includes one of a layer above.
# - No two folders include each other (model/core, model/document, ... count as folders).
# - No header path is found under both include roots model/ and windows/.
# Prints the folder graph with -v.
set -euo pipefail
cd "$(dirname "$0")/.."

verbose=${1:-}
folders=(platform settings model/core model/document model/printing model/files model/autorepeat
         windows/services windows/core windows/document windows/printing windows/files windows/autorepeat app bench)

layer_of() {
  case $1 in
    platform) echo 1 ;; settings) echo 2 ;; model/*) echo 3 ;; windows/*) echo 4 ;; *) echo 5 ;;
  esac
}

# Where an include of a file in folder $1 lands: the folder of the first root that has it.
resolve() {
  local from=$1 path=$2 root
  local roots=(.)
  case $from in
    model/*) roots=(. model) ;;
    windows/* | app | bench) roots=(. model windows) ;;
  esac
  for root in "${roots[@]}"; do
    if [ -f "$root/$path" ]; then
      local file=${root#./}/$path
      file=${file#./}
      dirname "$file"
      return
    fi
  done
}

status=0
declare -A edges=()
for folder in "${folders[@]}"; do
  [ -d "$folder" ] || continue
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -f "$file" ] || continue
    while IFS= read -r path; do
      target=$(resolve "$folder" "$path")
      [ -n "$target" ] || continue
      [ "$target" = "$folder" ] && continue
      if [ "$(layer_of "$target")" -gt "$(layer_of "$folder")" ]; then
        echo "layer: $file includes $path (from $target, a layer above)" >&2
        status=1
      fi
      edges["$folder -> $target"]=1
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
done

for edge in "${!edges[@]}"; do
  from=${edge%% -> *}
  to=${edge##* -> }
  if [ -n "${edges["$to -> $from"]:-}" ] && [[ "$from" < "$to" ]]; then
    echo "cycle: $from and $to include each other" >&2
    status=1
  fi
done

while IFS= read -r header; do
  if [ -f "windows/$header" ]; then
    echo "name: $header is both model/$header and windows/$header" >&2
    status=1
  fi
done < <(cd model && find . -name '*.h' | sed 's|^\./||')

if [ "$verbose" = "-v" ]; then
  printf '%s\n' "${!edges[@]}" | sort
fi
[ $status -eq 0 ] && echo "layers: no folder includes a layer above, no two folders include each other"
exit $status

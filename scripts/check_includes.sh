#!/usr/bin/env bash
# scripts/check_includes.sh: checks that the include graph of platform/ and src/ is the
# layering CMake states. Every quoted include in a file of a library target must name a header
# of that same target or of a target it links directly (public or private), and nothing in
# platform/ may include a header of src/. Includes that resolve to no file of the tree (system
# and generated headers) are not checked.
#
# Usage: check_includes.sh SOURCE_ROOT MANIFEST
# MANIFEST is written by CMake at configure time (build/include_layers.txt): one line per
# target, "target|owned files or folders, comma-separated|directly linked targets".
# Prints every violation and exits 1 if there is any; a ctest runs it on every build.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 SOURCE_ROOT MANIFEST" >&2
  exit 2
fi
root=$1
manifest=$2

declare -A owned_by  # owned file or folder -> target
declare -A linked    # "target dependency" -> 1
while IFS='|' read -r target paths deps; do
  [[ -n $target ]] || continue
  IFS=',' read -ra list <<< "$paths"
  for path in "${list[@]}"; do owned_by[$path]=$target; done
  for dep in $deps; do linked["$target $dep"]=1; done
done < "$manifest"

# Sets `owner` to the target owning a path: the path itself, else its nearest owned folder.
owner=""
find_owner() {
  local path=$1
  owner=""
  while [[ -n $path ]]; do
    if [[ -n ${owned_by[$path]:-} ]]; then
      owner=${owned_by[$path]}
      return 0
    fi
    [[ $path == */* ]] || return 0
    path=${path%/*}
  done
  return 0
}

violations=0
report() {
  echo "$1"
  violations=$((violations + 1))
}

cd "$root"
while IFS= read -r file; do
  find_owner "$file"
  target=$owner
  [[ -n $target ]] || continue
  dir=${file%/*}
  while IFS= read -r include; do
    resolved=""
    for candidate in "$dir/$include" "platform/$include" "src/$include"; do
      if [[ -f $candidate ]]; then
        resolved=$candidate
        break
      fi
    done
    [[ -n $resolved ]] || continue
    if [[ $file == platform/* && $resolved == src/* ]]; then
      report "$file includes \"$include\" of src/: platform/ never includes the game's code"
      continue
    fi
    find_owner "$resolved"
    if [[ -z $owner ]]; then
      report "$file includes \"$include\", which no library target owns"
    elif [[ $owner != "$target" && -z ${linked["$target $owner"]:-} ]]; then
      report "$file includes \"$include\" of $owner, which $target does not link"
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find platform src -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [[ $violations -gt 0 ]]; then
  echo "check_includes: $violations include(s) outside the layering CMake states"
  exit 1
fi
echo "check_includes: every include follows the layering CMake states"

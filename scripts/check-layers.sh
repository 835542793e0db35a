#!/usr/bin/env bash
# Fails when a source includes a header of a folder that its row of
# src/layers.txt does not allow, or when libcurl shows outside the transfer
# library's private folder. Prints every offending include. A row may name a
# subfolder (views/grid): its files and the headers they include then belong
# to the longest row that holds them.
set -u
src=${1:?usage: check-layers.sh SRC_DIR}
table="$src/layers.txt"

declare -A allowed=()
while read -r folder uses; do
  case "$folder" in '' | '#'*) continue ;; esac
  allowed[$folder]=" $uses "
done < "$table"

status=0
fail() { echo "$1"; status=1; }

# Sets `row` to the longest row of the table holding a folder path, or to nothing.
row_of() {
  local dir=$1
  row=
  while :; do
    if [ -n "${allowed[$dir]+set}" ]; then
      row=$dir
      return
    fi
    [[ "$dir" == */* ]] || return
    dir=${dir%/*}
  done
}

while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  row_of "${rel%/*}"
  folder=$row
  if [ -z "$folder" ]; then
    fail "$rel: the folder '${rel%%/*}' has no row in layers.txt"
    continue
  fi
  while IFS= read -r include; do
    row_of "${include%/*}"
    target=$row
    [ "$target" = "$folder" ] && continue
    [ -z "$target" ] && continue   # not a folder of ours (e.g. the tool's own cli/)
    [[ "$target" == "$folder"/* ]] && continue   # a folder's own subfolders are below it
    case "${allowed[$folder]}" in
      *" $target "*) ;;
      *) fail "$rel includes \"$include\": $folder may not use $target" ;;
    esac
    case "$include" in
      transfer/curl/*) [ "$folder" = transfer ] || fail "$rel includes \"$include\": libcurl's clients are private to transfer/" ;;
    esac
  done < <(sed -nE 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z]+/[^"]*)".*@\1@p' "$file")
  case "$rel" in
    transfer/curl/*) ;;
    *) grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<curl/' "$file" \
         && fail "$rel includes a libcurl header: only transfer/curl/ may" ;;
  esac
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

[ $status -eq 0 ] && echo "every include points down the layers of layers.txt"
exit $status

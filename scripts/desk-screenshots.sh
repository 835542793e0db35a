#!/bin/bash
# Screenshots of the main window of each edition with a few hundred tasks, in
# the desktop's light palette and in a dark one, under a private X server:
#   scripts/desk-screenshots.sh [BUILD-DIR] [OUT-DIR] [TASKS]
# BUILD-DIR holds tarvo, tarvo-desk, tarvo-solo, tarvo-crew and tests/screen_grab
# (default build/asan); the PNGs go to OUT-DIR (default build/screenshots).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/asan}
out=${2:-$root/build/screenshots}
count=${3:-300}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$root/bench/gen_tasks.py" "$count" "$work/tasks" --today "$(date +%F)" >/dev/null

shoot() {  # edition palette
  local edition=$1 palette=$2 home="$work/$1-$2"
  mkdir -p "$home"
  local db="$home/tasks.tvdb"
  [ "$edition" = solo ] && db="$home/Data/tm_date.dat" && mkdir -p "$home/Data"
  TARVO_HOME="$home" "$build/tarvo" new "$db" >/dev/null
  TARVO_HOME="$home" "$build/tarvo" import-csv "$db" "$work/tasks.csv" >/dev/null
  TARVO_HOME="$home" TARVO_PALETTE="$palette" xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
    "$1" "$2" >/dev/null 2>&1 & program=$!
    for i in $(seq 1 100); do xdotool search --onlyvisible --name "Tarvo" >/dev/null 2>&1 && break; sleep 0.2; done
    sleep 2
    "$3" "$4"
    kill $program; wait $program 2>/dev/null || true' _ "$build/tarvo-$edition" "$db" \
    "$build/tests/screen_grab" "$out/main-$edition-$palette.png"
  echo "$out/main-$edition-$palette.png"
}

for edition in desk solo crew; do
  for palette in light dark; do
    shoot "$edition" "$palette"
  done
done

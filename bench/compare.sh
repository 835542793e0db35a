#!/usr/bin/env bash
# Measures the release `tarvo` and Taskwarrior side by side, in one run, on the
# same N tasks (bench/gen_tasks.py): importing them into an empty store, a
# filtered listing (pending tasks of priority H), counting overdue tasks, a
# text search over names, changing one task in the full store, and exporting
# everything. Each operation runs RUNS times, the two programs taking turns;
# the table shows the medians of wall time and peak memory and the ratios.
# Also: opening the database (`tarvo info`) next to reading its bytes (`cat`),
# and the size of each store on disk.
#
# Usage: bench/compare.sh N [RUNS]     (build first: see bench/RESULTS.md)
set -euo pipefail

N=${1:?usage: bench/compare.sh N [RUNS]}
RUNS=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
TARVO=${TARVO:-$root/build/release/tarvo}

command -v task >/dev/null || { echo "Taskwarrior is missing (scripts/install-deps.sh installs it)." >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is missing." >&2; exit 1; }
[ -x "$TARVO" ] || {
  echo "No release tarvo at $TARVO: cmake --preset release -B build/release && cmake --build build/release --target tarvo" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both programs see the same time zone and the real clock, so "overdue" means
# the same day for both.
export TZ=UTC LC_ALL=C.UTF-8
unset TARVO_NOW
export TARVO_HOME="$work/tarvo-home"
today=$(date +%F)
/usr/bin/python3 "$root/bench/gen_tasks.py" "$N" "$work/tasks" --today "$today"
mapfile -t pending_ids < "$work/tasks.pending-ids"

db="$work/tasks.tvdb"
tw="$work/tw"
export TASKRC="$work/taskrc"
cat > "$TASKRC" <<EOF
data.location=$tw
confirmation=off
verbose=nothing
hooks=off
color=off
EOF

# One timed run: "<seconds> <peak KiB>"; standard output is discarded.
measure() {
  local start end
  start=$EPOCHREALTIME
  if ! /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>"$work/stderr"; then
    echo "failed: $*" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }') $(tail -n 1 "$work/rss")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A seconds memory
# record NAME SIDE "<seconds> <kib>"
record() {
  seconds[$1,$2]+="${3%% *}"$'\n'
  memory[$1,$2]+="${3##* }"$'\n'
}

fresh_tarvo() { rm -f "$db"; "$TARVO" new "$db"; }
fresh_task() { rm -rf "$tw"; mkdir -p "$tw"; }

for ((run = 0; run < RUNS; run++)); do
  fresh_tarvo
  record import tarvo "$(measure "$TARVO" import-csv "$db" "$work/tasks.csv")"
  fresh_task
  record import task "$(measure task import "$work/tasks.json")"
done

high=(--done no --priority High --priority Highest --priority Urgent)
for ((run = 0; run < RUNS; run++)); do
  record list tarvo "$(measure "$TARVO" list "$db" "${high[@]}")"
  record list task "$(measure task status:pending priority:H list)"
  record overdue tarvo "$(measure "$TARVO" list "$db" --done no --due-before "$today" --count)"
  record overdue task "$(measure task +OVERDUE count)"
  record search tarvo "$(measure "$TARVO" list "$db" --name report)"
  record search task "$(measure task description.contains:report all)"
  record export tarvo "$(measure "$TARVO" dump "$db")"
  record export task "$(measure task export)"
  record open tarvo "$(measure "$TARVO" info "$db")"
  record open cat "$(measure cat "$db")"
done

# Each run changes another pending task: done.
for ((run = 0; run < RUNS; run++)); do
  id=${pending_ids[$run]}
  uuid=$(echo "${id:1:36}" | tr 'A-F' 'a-f')
  record edit tarvo "$(measure "$TARVO" done "$db" "$id")"
  record edit task "$(measure task "$uuid" done)"
done

# The two stores answer the same questions with the same numbers (Taskwarrior
# counts a task due earlier today as overdue, the day-based filter does not).
echo "N = $N, runs = $RUNS, today = $today ($(date -u +%H:%M) UTC)"
echo "filtered list:  tarvo $("$TARVO" list "$db" "${high[@]}" --count) tasks, Taskwarrior $(task status:pending priority:H count) tasks"
echo "overdue:        tarvo $("$TARVO" list "$db" --done no --due-before "$today" --count), Taskwarrior $(task +OVERDUE count)"
echo "name search:    tarvo $("$TARVO" list "$db" --name report --count), Taskwarrior $(task description.contains:report count)"
echo

med() { printf '%s' "${seconds[$1,$2]}" | median; }
medmem() { printf '%s' "${memory[$1,$2]}" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", 100 * a / b }'; }

printf '| %-26s | %9s | %9s | %7s | %11s | %11s | %7s |\n' operation "tarvo s" "task s" "speed-up" "tarvo MiB" "task MiB" "memory"
printf '|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..28})" "-----------" "-----------" "---------" "-------------" "-------------" "---------"
for op in import list overdue search edit export; do
  case $op in
    import) label="import $N tasks" ;;
    list) label="pending, priority H" ;;
    overdue) label="count overdue" ;;
    search) label="search names (\"report\")" ;;
    edit) label="change one task (done)" ;;
    export) label="export everything" ;;
  esac
  t1=$(med "$op" tarvo); t2=$(med "$op" task)
  m1=$(medmem "$op" tarvo); m2=$(medmem "$op" task)
  printf '| %-26s | %9.3f | %9.3f | %6sx | %11s | %11s | %6s%% |\n' "$label" "$t1" "$t2" "$(ratio "$t2" "$t1")" \
    "$(mib "$m1")" "$(mib "$m2")" "$(percent "$m1" "$m2")"
done
echo
t_open=$(med open tarvo); t_cat=$(med open cat)
printf 'open the database (tarvo info): %.3f s; read its bytes (cat): %.3f s; ratio %s\n' "$t_open" "$t_cat" "$(ratio "$t_open" "$t_cat")"
printf 'store on disk: tarvo %s bytes, Taskwarrior %s bytes\n' "$(stat -c %s "$db")" "$(du -sb "$tw" | cut -f1)"

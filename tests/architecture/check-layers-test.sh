#!/usr/bin/env bash
# The layer check itself: a small tree with a table, a clean include set that
# passes, and each kind of planted fault that must fail with its message.
set -u
checker=${1:?usage: check-layers-test.sh CHECK_LAYERS_SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

make_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src/base" "$work/src/kernel" "$work/src/transfer/curl" "$work/src/app/cli" "$work/src/views/grid"
  cat > "$work/src/layers.txt" <<'TABLE'
# folder  may include
base
transfer  base
kernel    base
views/grid  base
views     base kernel
app       base kernel transfer views
TABLE
  printf '#pragma once\n' > "$work/src/base/Clock.h"
  printf '#include "base/Clock.h"\n#include <QString>\n' > "$work/src/kernel/Task.h"
  printf '#include "transfer/curl/Curl.h"\n#include <curl/curl.h>\n' > "$work/src/transfer/curl/Curl.cpp"
  printf '#pragma once\n' > "$work/src/transfer/curl/Curl.h"
  printf '#include "transfer/curl/Curl.h"\n' > "$work/src/transfer/Mail.cpp"
  printf '#include "base/Clock.h"\n#include "views/grid/Grid.h"\n' > "$work/src/views/grid/Grid.cpp"
  printf '#include "views/grid/Grid.h"\n#include "kernel/Task.h"\n' > "$work/src/views/TaskView.cpp"
  printf '#include "cli/Tool.h"\n#include "kernel/Task.h"\n#include "base/Clock.h"\n' > "$work/src/app/cli/main.cpp"
}

# expect NAME STATUS PATTERN: runs the checker on the tree, compares.
expect() {
  local name=$1 want=$2 pattern=$3 out status
  out=$("$checker" "$work/src" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$pattern" <<<"$out"; then
    echo "FAIL $name: exit $status (wanted $want), output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

make_tree
expect "a clean tree passes" 0 "every include points down"

make_tree
printf '#include "kernel/Task.h"\n' > "$work/src/base/Clock.cpp"
expect "a back-edge fails" 1 'base/Clock.cpp includes "kernel/Task.h": base may not use kernel'

make_tree
printf '#include "transfer/Mail.h"\n' > "$work/src/kernel/Task.cpp"
expect "a sideways edge fails" 1 "kernel may not use transfer"

make_tree
printf '#  include   "app/cli/Tool.h"\n' > "$work/src/kernel/Spaced.cpp"
expect "an include written with blanks is read" 1 "kernel may not use app"

make_tree
mkdir -p "$work/src/extra" && printf '\n' > "$work/src/extra/New.cpp"
expect "a folder without a row fails" 1 "'extra' has no row"

make_tree
printf '#include "transfer/curl/Curl.h"\n' > "$work/src/app/cli/Send.cpp"
expect "the private curl folder used outside transfer fails" 1 "private to transfer/"

make_tree
printf '#include <curl/curl.h>\n' > "$work/src/transfer/Mail.h"
expect "a libcurl header outside transfer/curl fails" 1 "only transfer/curl/ may"

make_tree
printf '#include "kernel/Task.h"\n' > "$work/src/views/grid/Bound.cpp"
expect "a subfolder's own row is narrower than its parent's" 1 'views/grid/Bound.cpp includes "kernel/Task.h": views/grid may not use kernel'

[ $failures -eq 0 ]

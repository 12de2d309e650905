#!/usr/bin/env bash
# tools/check-layers.sh on small made-up trees: what it must let through and
# what it must refuse.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with one file per folder of the first two layers and an app on top.
fresh() {
  rm -rf "$work/t"
  mkdir -p "$work/t"/{imaging,colour,controls,composition,app,tools,tests}
  printf '#pragma once\n' > "$work/t/imaging/Picture.h"
  printf '#pragma once\n#include "Picture.h"\n' > "$work/t/colour/Shift.h"
  printf '#include "Shift.h"\n#include <vector>\n' > "$work/t/colour/Shift.cpp"
  printf '#pragma once\n#include "Shift.h"\n' > "$work/t/controls/Box.h"
  printf '#pragma once\n#include "Box.h"\n' > "$work/t/composition/Child.h"
  printf '#include "Child.h"\n#include "Missing.h"\n' > "$work/t/app/Main.cpp"
  # Tests may include anything.
  printf '#include "Main.cpp"\n' > "$work/t/tests/AnyTest.cpp"
}

expect() { # expect PASS|FAIL "what" [text the output must hold]
  local want=$1 what=$2 text=${3:-}
  local out rc
  out=$("$script" "$work/t" 2>&1)
  rc=$?
  if [[ $want == PASS && $rc -ne 0 ]] || [[ $want == FAIL && $rc -eq 0 ]]; then
    echo "FAIL: $what: exit $rc"
    echo "$out"
    failures=$((failures + 1))
  elif [[ -n $text && $out != *"$text"* ]]; then
    echo "FAIL: $what: output lacks '$text'"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

fresh
expect PASS "includes downward and within a layer" "no upward include"

fresh
printf '#include "Box.h"\n' >> "$work/t/colour/Shift.cpp"
expect FAIL "a colour file including a control" "upward include: colour/Shift.cpp:3 includes controls/Box.h"

fresh
printf '#include "Main.cpp"\n' > "$work/t/imaging/Picture.cpp"
expect FAIL "an include of the top layer from the bottom" "upward include: imaging/Picture.cpp:1"

fresh
# Two files of one layer including each other through their .cpp files.
printf '#pragma once\n' > "$work/t/colour/Plan.h"
printf '#include "Plan.h"\n#include "Shift.h"\n' > "$work/t/colour/Plan.cpp"
printf '#include "Plan.h"\n' >> "$work/t/colour/Shift.cpp"
expect FAIL "a cycle through a .h/.cpp pair" "file cycle: colour/Plan -> colour/Shift"

fresh
# The same cycle, listed as still to be broken.
printf '#pragma once\n' > "$work/t/colour/Plan.h"
printf '#include "Plan.h"\n#include "Shift.h"\n' > "$work/t/colour/Plan.cpp"
printf '#include "Plan.h"\n' >> "$work/t/colour/Shift.cpp"
printf '# comment\ncolour/Shift colour/Plan\n' > "$work/t/tools/layers-known-cycles.txt"
expect PASS "a listed cycle" "known cycle, still to break: colour/Plan colour/Shift"

fresh
printf 'colour/Shift colour/Plan\n' > "$work/t/tools/layers-known-cycles.txt"
expect FAIL "a listed cycle that is gone" "listed cycle no longer found"

fresh
# A longer cycle across layers is both upward and a cycle.
printf '#include "Child.h"\n' > "$work/t/controls/Box.cpp"
printf '#include "Box.h"\n' > "$work/t/composition/Child.cpp"
expect FAIL "a cycle across two layers" "file cycle: composition/Child -> controls/Box"

fresh
printf '#pragma once\n' > "$work/t/controls/Picture.h"
expect FAIL "one file name in two folders" "same file name in two folders"

fresh
mkdir -p "$work/t/extras"
printf 'int x;\n' > "$work/t/extras/Thing.cpp"
expect FAIL "a folder with sources but no layer" "folder without a layer: extras/"

exit $((failures > 0))

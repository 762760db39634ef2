#!/bin/sh
# Clean and Rebuild on a copy of examples/helloc, driven through the Build menu in the step file:
# Build > Solution > Clean Solution removes every output of the build and says so in the log;
# Build > Solution > Rebuild Solution makes them again although they were up to date, and the
# Build Project that follows finds nothing to do.
# Usage: solution-rebuild-clean.sh <bin directory> <source directory>
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
outputs="main.kxo vectors.kxo HelloC.kxx HelloC.map"

ide() {
  name=$1
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/home-$name" \
    timeout 300 "$bin/kestrum" -disable-launcher -set-setting "Environment/Build/Show Command Lines=No" \
    "$work/ide/helloc.kxp" >"$work/$name.out" 2>"$work/$name.err" || fail "kestrum ($name) ended with $?"
}

# Build Solution, then Clean Solution ("S" opens the submenu, "C" picks its first C, Return).
ide clean <<'STEPS'
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
key Alt+F7
until 120000 #Build_Log treeText Build complete
popup Menu-Build
wait 100
key S
wait 200
key C
until 120000 #Build_Log treeText Cleaned
print #Build_Log treeText
close
STEPS
grep -qx "Cleaned" "$work/clean.out" || fail "the log does not end in \"Cleaned\""
for output in $outputs; do
  [ ! -e "$work/ide/HelloC Debug/$output" ] || fail "Clean Solution left $output"
  grep -qxF "  Remove $work/ide/HelloC Debug/$output" "$work/clean.out" || fail "the log does not list the removal of $output"
done

# Built again, the outputs are made old; Rebuild Solution makes every one anew.
ide build <<'STEPS'
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
key Alt+F7
until 120000 #Build_Log treeText Build complete
close
STEPS
for output in $outputs; do
  [ -f "$work/ide/HelloC Debug/$output" ] || fail "the build made no $output"
  touch -d '2001-01-01 00:00' "$work/ide/HelloC Debug/$output"
done
ide rebuild <<'STEPS'
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
popup Menu-Build
wait 100
key S
wait 200
key R
until 120000 #Build_Log treeText Build complete
print #Build_Log treeText
key F7
until 120000 #Build_Log treeText Build up to date
print #Build_Log treeText
close
STEPS
grep -q "^#Build_Log.treeText=Rebuilding .HelloC. from solution .HelloC. in configuration .Debug.$" "$work/rebuild.out" \
  || fail "the log does not open with the rebuild"
for step in "  Compiling 'main.c'" "  Assembling 'vectors.s'" "  Linking 'HelloC.kxx'" "Build complete"; do
  grep -qxF "$step" "$work/rebuild.out" || fail "the rebuild's log has no \"$step\""
done
for output in $outputs; do
  [ -n "$(find "$work/ide/HelloC Debug/$output" -newermt '2001-01-02')" ] || fail "Rebuild Solution did not make $output anew"
done
grep -qx "Build up to date" "$work/rebuild.out" || fail "Build Project after the rebuild was not up to date"
echo ok

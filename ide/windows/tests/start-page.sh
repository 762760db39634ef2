#!/bin/sh
# The start page as a user meets it: a first run opens a copy of HelloC, so the project history
# holds it; the next start, without a solution, shows the start page with HelloC among the
# recent projects, and clicking that entry opens the solution.
# Usage: start-page.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/app/kestrum/tests/solution-common.sh"
dash='$ide_dashboard_window'
cp -r "$source/examples/helloc" "$work/ide"

cat >"$work/first.steps" <<STEPS
until 60000 @main updatesEnabled true
until 60000 @main windowTitle HelloC
print @main windowTitle
close
STEPS
TARVEX_GUI_STEPS="$work/first.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 300 "$bin/kestrum" -disable-launcher "$work/ide/helloc.kxp" \
  >"$work/first.out" 2>"$work/first.err" || fail "the first run ended with $?"
grep -q 'step:' "$work/first.err" && fail "a step of the first run failed: $(grep 'step:' "$work/first.err")"

cat >"$work/start.steps" <<STEPS
until 60000 @main updatesEnabled true
until 20000 $dash visible true
until 10000 $dash>recent-project visible true
print $dash visible
print @main windowTitle
wait 500
${shots:+shot start-page-ide @main}
click $dash>recent-project
until 60000 @main windowTitle HelloC
print @main windowTitle
close
STEPS
TARVEX_GUI_STEPS="$work/start.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 300 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Main Window/State=Normal" -set-setting "Environment/Main Window/Geometry=0,0,1200,800" \
  >"$work/start.out" 2>"$work/start.err" || fail "the second run ended with $?"
grep -q 'step:' "$work/start.err" && fail "a step failed: $(grep 'step:' "$work/start.err")"
titles=$(grep '^@main.windowTitle=' "$work/start.out")
first=$(echo "$titles" | sed -n 1p)
last=$(echo "$titles" | sed -n 2p)
grep -qxF "$dash.visible=true" "$work/start.out" || fail "the start page does not show"
case $first in *HelloC*) fail "a solution was open before the click: $first" ;; esac
case $last in *HelloC*) ;; *) fail "the click did not open the solution: $last" ;; esac
echo "start page: shown without a solution; its recent project opened ($last)"

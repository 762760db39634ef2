#!/bin/sh
# The help as a user meets it, without a solution: the Contents window shows the suite's own
# documentation from the installation's html/contents.bin, with its user guide; a two-word search
# lists the pages that hold the words, best first, and a page's entry is found again from its
# address (the viewer's synchronisation); F1 in a tool window shows that window's page.
# Usage: help.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
help='$ide_help_window'

cat >"$work/help.steps" <<STEPS
until 60000 @main updatesEnabled true
wait 300
focus $help
until 10000 $help topLevelTitles Tarvex Documentation
print $help topLevelTitles
rows help-contents-list
call $help find
type memory map
key Return
until 10000 $help pageName results
print $help resultTitles
set $help minimumWidth 340
wait 300
shot help-search $help
set $help minimumWidth 0
key Return
until 10000 help-header title 3. Sections and memory maps
print help-header trailText
call @main helpSyncContents
until 10000 $help currentTitle 3. Sections and memory maps
print $help pageName
shot help-viewer @main
focus \$ide_breakpoint_window
key F1
until 10000 help-header title Breakpoints window
print help-header title
shot context-help @main
close
STEPS
TARVEX_GUI_STEPS="$work/help.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 300 "$kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Main Window/State=Normal" -set-setting "Environment/Main Window/Geometry=0,0,1200,800" \
  >"$work/help.out" 2>"$work/help.err" || fail "kestrum ended with $?: $(tail -5 "$work/help.err")"
grep -q 'step:' "$work/help.err" && fail "a step failed: $(grep 'step:' "$work/help.err")"
rows=help-contents-list.row=
for row in "Tarvex Documentation/Getting Started" "Tarvex Documentation/Tarvex user guide/3. Sections and memory maps" \
    "Tarvex Documentation/Debugging on the Simulator/Breakpoints" "Tarvex Documentation/Release Notes"; do
  grep -qxF "$rows$row" "$work/help.out" || fail "no contents row $row"
done
# Both words are on the guide's memory-map section far more than anywhere else.
grep -q '^\$ide_help_window.resultTitles=3. Sections and memory maps|' "$work/help.out" \
  || fail "the search listed otherwise: $(grep resultTitles "$work/help.out")"
grep -qxF 'help-header.trailText=Tarvex Documentation > Tarvex user guide > 3. Sections and memory maps' "$work/help.out" \
  || fail "the page header showed otherwise: $(grep trailText "$work/help.out")"
grep -qxF '$ide_help_window.pageName=contents' "$work/help.out" || fail "the contents did not come back in step with the page"
# F1 with the focus in a tool window shows that window's own page.
grep -qxF 'help-header.title=Breakpoints window' "$work/help.out" || fail "F1 in the Breakpoints window showed otherwise"
echo "help: contents, search, page and trail as expected"

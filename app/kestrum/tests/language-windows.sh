#!/bin/sh
# The source navigator and the outline window as a user meets them, on a copy of examples/helloc
# served by the index program: the navigator shown fills from the project's index ("Project
# indexed" in its log) under its headings, typing "ma" in its search box leaves main, Return on
# the row opens main.c at main's definition; the outline window then shows main.c's structure,
# follows the caret, and Return on a function row puts the caret on that function's line. Find
# Symbol lists the navigator's symbols and goes to the one chosen; a shipped device map dropped on
# the window is outlined from its root row, and its preview is the register datasheet; closing the solution empties the navigator.
# Usage: language-windows.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
kxp="$work/ide/helloc.kxp"
editor='$code-edit'
nav='$ide_source_navigator'
outline='$ide_outline_window'
datasheet='outline-datasheet-view'
map="$(cd "$(dirname "$kestrum")/.." && pwd)/targets/msp430/MSP430F149.xml"
[ -f "$map" ] || fail "no shipped device map at $map"

cat >"$work/lang.steps" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
focus $nav
until 60000 $nav state 2
print $nav rowText
print $nav logText
focus NavigatorSearchBox-field
type ma
until 10000 $nav rowText main
print $nav rowText
select source-browser-class-view main()
shot source-navigator-ide @main
key Return
until 10000 $editor windowTitle main.c
print $editor statusText
call @main findSymbolClicked
until 10000 GotoSymbolDialog stateMessage No match
print GotoSymbolDialog stateMessage
focus GotoSymbolDialog-field
type pu
key Return
until 10000 $editor statusText Ln 3
print $editor statusText
focus $outline
until 10000 $outline rowText main
print $outline rowText
print $outline boldText
focus outline-structure-view
select outline-structure-view printf (const char *format, ...)
key Return
until 10000 $editor statusText Ln 4
print $editor statusText
focus $editor
key Ctrl+End
until 10000 $outline boldText main
print $outline boldText
shot outline-c @main
drop @main $map
until 20000 $outline rowText Root name="MSP430F149"
print $outline boldText
focus outline-structure-view
select outline-structure-view Register name="WDTCTL" start="+0x0" size="2"
key Return
until 10000 $outline boldText WDTCTL
trigger OutlineWindowPreviewView
until 10000 $datasheet registerText WDTCTL (16 bits): WDTPW 15-8
print $datasheet registerText
print $datasheet visible
set $outline minimumWidth 560
set $outline minimumHeight 420
wait 300
shot datasheet-ide @main
set $outline minimumWidth 0
set $outline minimumHeight 0
trigger OutlineWindowStructureView
call @main closeSolution
until 10000 $nav state 0
print $nav state
print $nav rowText
close
STEPS
TARVEX_GUI_STEPS="$work/lang.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 300 "$kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Main Window/State=Normal" -set-setting "Environment/Main Window/Geometry=0,0,1200,800" "$kxp" \
  >"$work/lang.out" 2>"$work/lang.err" || fail "kestrum ended with $?: $(tail -5 "$work/lang.err")"
grep -q 'step:' "$work/lang.err" && fail "a step failed: $(grep 'step:' "$work/lang.err") $(cat "$work/lang.out")"
out="$work/lang.out"
has() { grep -qxF "$1" "$out"; }
# Every function of the project's index under its heading, one row each; the log says indexed.
python3 - "$out" <<'PY' || fail "the navigator listed otherwise: $(cat "$out")"
import sys
text = open(sys.argv[1], encoding='utf-8').read()
def rows(n):
    return text.split('$ide_source_navigator.rowText=')[n].split('\n$')[0].split('\n')
assert rows(1) == ['Functions', '  main()', '  printf(const char *, ...)', '  puts(const char *)'], rows(1)
assert rows(2) == ['Functions', '  main()'], rows(2)
PY
grep -q '^\$ide_source_navigator.logText=.*Project indexed' "$out" || fail "the log does not say the project is indexed"
# main.c opened at main's definition, puts' declaration from Find Symbol, printf's from the outline.
[ "$(grep -c '^\$code-edit.statusText=' "$out")" = 3 ] || fail "the caret moved otherwise: $(grep statusText "$out")"
has '$code-edit.statusText=Ln 6 Col 5' || fail "the navigator did not open main at its definition"
has '$code-edit.statusText=Ln 3 Col 5' || fail "Find Symbol did not go to puts"
has '$code-edit.statusText=Ln 4 Col 5' || fail "the outline's row did not move the caret to printf"
has 'GotoSymbolDialog.stateMessage=No match' || fail "Find Symbol does not read the index"
has '$ide_outline_window.boldText=main (void)' || fail "the outline did not follow the caret into main"
# A shipped device map is outlined as the memory map it is, its root row first.
grep -q '^\$ide_outline_window.boldText=Root name="MSP430F149"' "$out" || fail "the device map's outline: $(grep boldText "$out")"
# Its preview is the datasheet with the registers of the map and their fields.
has 'outline-datasheet-view.visible=true' || fail "the datasheet is not shown as the device map's preview"
grep -q '^outline-datasheet-view.registerText=IE1 (8 bits): UTXIE0 7, URXIE0 6, ACCVIE 5, NMIIE 4, OFIE 1, WDTIE 0$' "$out" \
  || fail "the datasheet's registers: $(grep -A3 registerText "$out")"
has 'WDTCTL (16 bits): WDTPW 15-8, WDTHOLD 7, WDTNMIES 6, WDTNMI 5, WDTTMSEL 4, WDTCNTCL 3, WDTSSEL 2, WDTIS 1-0' \
  || fail "the datasheet does not show the watchdog's control register"
# Closing the solution empties the navigator before its service goes.
has '$ide_source_navigator.state=0' || fail "the navigator kept its index after the solution closed"
echo "language-windows: ok"

#!/bin/sh
# Breakpoints from end to end on a copy of examples/helloc, driven by the keys a user presses:
# F9 on a line of main.c adds a row and its margin mark, Ctrl+F9 disables it, the window's New
# Group button makes the group "Loop", which takes the second F9's breakpoint; lines typed above
# both move rows and marks, Delete on the window's current row takes its mark away; closing the
# solution writes the "Breakpoints" element into the session file (attributes in their order)
# and empties the window, and opening the solution again brings the groups, states, lines and
# marks back, with the window at the front of its group.
# Usage: breakpoints.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
kxp="$work/ide/helloc.kxp"
main="$work/ide/main.c"
bp='$ide_breakpoint_window'
editor='$code-edit'

run() {
  name=$1
  shift
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
    timeout 120 "$kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || fail "kestrum ($name) ended with $?"
}
# The n-th printed value of the property, as the run wrote it.
value() { grep "^$2=" "$work/$1.out" | sed -n "${3}p" | sed "s/^$2=//"; }
expect() {
  got=$(value "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1: $2 (#$3) is \"$got\", not \"$4\""
}

run edit "$kxp" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
modal Ctrl+O
until 30000 @modal windowTitle Open
wait 200
type $main
key Return
wait 500
focus $editor
key Ctrl+Home
key Down, Down, Down, Down
key Down, Down, Down, Down
key F9
wait 100
print $bp rowsText
print $bp editorMarks
key Ctrl+F9
wait 100
print $bp rowsText
print $bp editorMarks
later click breakpoint-strip:BreakpointNewGroup
until 30000 @modal windowTitle New Breakpoint Group
focus @modal
type Loop
key Return
wait 200
focus $editor
key Ctrl+Home
key Down, Down, Down, Down
key Down, Down, Down, Down
key Down, Down
key F9
wait 100
print $bp rowsText
print $bp editorMarks
key Ctrl+Home
key Down, Down, Down, Down
key Down, Down, Down
key Home
key Return
key Return
key Return
wait 100
print $bp rowsText
print $bp editorMarks
focus $bp
key Delete
wait 100
print $bp rowsText
print $bp editorMarks
focus $editor
key Ctrl+Home
key Down, Down, Down, Down
key Down, Down, Down, Down
key Down, Down, Down, Down
key Down
key F9
wait 100
print $bp rowsText
key Ctrl+S
wait 200
popup Menu-File
wait 100
key T
wait 1000
print @main windowTitle
print $bp rowsText
close
STEPS
expect edit "$bp.rowsText" 1 "Breakpoints: main.c, line 9 [2]"
expect edit "$bp.editorMarks" 1 "main.c: 9=2"
expect edit "$bp.rowsText" 2 "Breakpoints: main.c, line 9 [3]"
expect edit "$bp.editorMarks" 2 "main.c: 9=3"
expect edit "$bp.rowsText" 3 "Breakpoints: main.c, line 9 [3]; Loop: main.c, line 11 [2]"
expect edit "$bp.editorMarks" 3 "main.c: 9=3 11=2"
expect edit "$bp.rowsText" 4 "Breakpoints: main.c, line 12 [3]; Loop: main.c, line 14 [2]"
expect edit "$bp.editorMarks" 4 "main.c: 12=3 14=2"
expect edit "$bp.rowsText" 5 "Breakpoints: main.c, line 12 [3]; Loop: "
expect edit "$bp.editorMarks" 5 "main.c: 12=3"
expect edit "$bp.rowsText" 6 "Breakpoints: main.c, line 12 [3]; Loop: main.c, line 14 [2]"
expect edit "@main.windowTitle" 1 "Kestrum for MSP430"
expect edit "$bp.rowsText" 7 ""

session=$(ls "$work"/ide/*.kxs 2>/dev/null | head -1)
[ -n "$session" ] || fail "no session file was written"
python3 - "$session" <<'PY' || fail "the session file does not hold the breakpoints"
import sys
from xml.dom import minidom
rows = minidom.parse(sys.argv[1]).getElementsByTagName('Breakpoints')[0].getElementsByTagName('BreakpointListItem')
got = [(r.getAttribute('group'), r.getAttribute('filename'), r.getAttribute('line'), r.getAttribute('state')) for r in rows]
want = [('Breakpoints', 'main.c', '12', '3'), ('Loop', 'main.c', '14', '2')]
if got != want:
    print('session rows', got)
    sys.exit(1)
order = ['counter', 'group', 'type', 'state', 'expression', 'filename', 'line', 'useHWbreakpoint',
         'hardwareBreakpoint', 'isFunctionBreakpoint', 'trigger', 'action']
for r in rows:
    names = [r.attributes.item(i).name for i in range(r.attributes.length)]
    if names != order:
        print('attribute order', names)
        sys.exit(1)
PY

run reopen "$kxp" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 500
print $bp rowsText
print $bp editorMarks
focus $bp
wait 200
${shots:+shot breakpoints-reopened}
close
STEPS
expect reopen "$bp.rowsText" 1 "Breakpoints: main.c, line 12 [3]; Loop: main.c, line 14 [2]"
expect reopen "$bp.editorMarks" 1 "main.c: 12=3 14=2"
echo "breakpoints: ok"

#!/bin/sh
# Bookmarks from end to end on a copy of examples/helloc, driven by the keys a user presses:
# Ctrl+F2 on lines of main.c adds rows to the Bookmarks window and marks in the margin, the
# window's default-fill button turns the next one red, Ctrl+K Ctrl+N walks them in the window's
# order (colour, file, line) and wraps, a line typed above them moves rows and marks, Find's
# Mark All adds rows for its lines in the new default colour; closing
# the solution writes the "Bookmarks" element into the session file, and opening the solution
# again brings the rows and the marks back.
# Usage: bookmarks.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
kxp="$work/ide/helloc.kxp"
main="$work/ide/main.c"
bm='$ide_bookmarks_window'
editor='$code-edit'

run() {
  name=$1
  shift
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
    timeout 120 "$kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || fail "kestrum ($name) ended with $?"
}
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
key Down, Down, Down
key Ctrl+F2
key Down, Down, Down, Down
key Ctrl+F2
wait 100
print $bm rowsText
print $bm editorMarks
popup bookmark-default-fill-menu
wait 200
click bookmark-default-fill-Red
wait 100
focus $editor
key Down, Down, Down
key Ctrl+F2
wait 100
print $bm rowsText
print $bm editorMarks
key Ctrl+K, Ctrl+N
wait 100
print $bm currentText
print $editor statusText
key Ctrl+K, Ctrl+N
wait 100
print $bm currentText
key Ctrl+K, Ctrl+N
wait 100
print $bm currentText
key Ctrl+K, Ctrl+N
wait 100
print $bm currentText
focus $editor
key Ctrl+Home
key Return
wait 100
print $bm rowsText
print $bm editorMarks
later call $editor findDialog
until 30000 @modal windowTitle Find
wait 200
key Ctrl+A
type puts
click Mark All
wait 200
call @modal reject
wait 300
print $bm rowsText
print $bm editorMarks
focus $bm
wait 200
${shots:+shot bookmarks $bm}
${shots:+shot bookmarks-ide @main}
key Ctrl+S
wait 200
popup Menu-File
wait 100
key T
wait 1000
print @main windowTitle
close
STEPS
expect edit "$bm.rowsText" 1 "main.c : 4 Green; main.c : 8 Green"
expect edit "$bm.editorMarks" 1 "main.c: 4, 8"
expect edit "$bm.rowsText" 2 "main.c : 11 Red; main.c : 4 Green; main.c : 8 Green"
expect edit "$bm.editorMarks" 2 "main.c: 4, 8, 11"
expect edit "$bm.currentText" 1 "main.c : 11"
expect edit "$bm.currentText" 2 "main.c : 4"
expect edit "$bm.currentText" 3 "main.c : 8"
expect edit "$bm.currentText" 4 "main.c : 11"
expect edit "$bm.rowsText" 3 "main.c : 12 Red; main.c : 5 Green; main.c : 9 Green"
expect edit "$bm.editorMarks" 3 "main.c: 5, 9, 12"
expect edit "$bm.rowsText" 4 "main.c : 4 Red; main.c : 10 Red; main.c : 12 Red; main.c : 5 Green; main.c : 9 Green"
expect edit "$bm.editorMarks" 4 "main.c: 4, 5, 9, 10, 12"
expect edit "@main.windowTitle" 1 "Kestrum for MSP430"

session=$(ls "$work"/ide/*.kxs 2>/dev/null | head -1)
[ -n "$session" ] || fail "no session file was written"
xmllint --noout "$session" || fail "the session file is not well-formed XML"
python3 - "$session" "$main" <<'PY' || fail "the session file does not hold the bookmarks"
import sys
from xml.dom import minidom
rows = minidom.parse(sys.argv[1]).getElementsByTagName('Bookmarks')[0].getElementsByTagName('BookmarkItem')
got = [(r.getAttribute('path'), r.getAttribute('line'), r.getAttribute('extra')) for r in rows]
main = sys.argv[2]
want = [(main, '3', 'int puts(const char *text);'), (main, '9', 'puts("Hello from C on the MSP430 simulator");'),
        (main, '11', 'printf("%d squared is %d\\n", i, i * i);'), (main, '4', 'int printf(const char *format, ...);'),
        (main, '8', 'int i;')]
if got != want:
    print('session rows', got)
    sys.exit(1)
for r in rows:
    names = [r.attributes.item(i).name for i in range(r.attributes.length)]
    if names != ['extra', 'path', 'line', 'column', 'number', 'color']:
        print('attribute order', names)
        sys.exit(1)
PY

run reopen "$kxp" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 500
print $bm rowsText
print $bm editorMarks
close
STEPS
expect reopen "$bm.rowsText" 1 "main.c : 4 Red; main.c : 10 Red; main.c : 12 Red; main.c : 5 Green; main.c : 9 Green"
expect reopen "$bm.editorMarks" 1 "main.c: 4, 5, 9, 10, 12"
echo "bookmarks: ok"

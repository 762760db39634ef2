#!/bin/sh
# Finding and choosing as a user does it, on a copy of examples/helloc: File > Open From
# Solution (its key) shows the project open dialog on the solution's files, typing narrows them
# and Return opens main.c; Go To Method lists main() and jumps to it; Find's Mark All bookmarks
# the two lines that call or declare printf; Replace in a three-line
# selection changes only those lines and one undo takes it all back; the incremental find bar
# counts "on" as "2 of 5" after one step; File > Recent Files offers main.c on the next start.
# Usage: find-and-open.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
kxp="$work/ide/helloc.kxp"
main="$work/ide/main.c"
editor='$code-edit'
dialog=ProjectOpenDialog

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

run find -set-setting "Text Editor/Find/Use RegExp=Yes" "$kxp" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
modal Ctrl+Alt+O
until 30000 @modal windowTitle Open From Solution
wait 200
print $dialog rowsText
type c
wait 200
print $dialog rowsText
shot project-open $dialog
key Backspace
type ma
wait 200
print $dialog rowsText
print $dialog currentText
key Return
wait 500
print @main windowTitle
print $editor windowTitle
click $editor
key Ctrl+End
print $editor statusText
call $editor findMethod
wait 2000
type mai
wait 300
key Return
wait 300
print $editor statusText
print $editor bookmarkedLines
# Find's Mark All bookmarks each line that holds the text.
later call $editor findDialog
until 30000 @modal windowTitle Find
wait 200
key Ctrl+A
type printf
click Mark All
wait 200
call @modal reject
wait 300
print $editor bookmarkedLines
click $editor
key Ctrl+Home
key Down, Down
key Shift+Down, Shift+Down, Shift+Down
later call $editor replace
until 30000 @modal windowTitle Replace in Selection
wait 200
print @modal windowTitle
type int
key Space
# Tab goes on to the replacement (the fragment buttons come after both fields).
key Tab
type long
key Space
wait 100
# Regular expressions are on (the run's setting): the fragment menu opens beside the find text.
later call code-edit-find-dialog-find-combo:flat buttonClicked
wait 300
shot find-replace @main @screen
key Escape
wait 100
click find-dialog-replace-all
wait 300
call @modal reject
wait 300
print $editor canUndo
call $editor save
wait 300
call $editor undo
wait 100
print $editor canUndo
print $editor modified
click $editor
key Ctrl+Home
call $editor findIncremental
wait 200
type on
wait 100
print incremental-find-text badge
key Tab
wait 100
print incremental-find-text badge
shot find-bar @main @screen
key Escape
wait 200
# Closing asks about the undone change: "No" keeps the file as saved.
later call @main close
until 30000 @modal windowTitle Kestrum
wait 200
click button2
STEPS
expect find "$dialog.rowsText" 1 "crt0.kxo, main.c, vectors.s"
expect find "$dialog.rowsText" 2 "crt0.kxo, main.c, vectors.s"
expect find "$dialog.rowsText" 3 "main.c"
expect find "$dialog.currentText" 1 "main.c"
expect find '$code-edit.windowTitle' 1 "main.c"
# Go To Method lists main() and takes the caret to it.
expect find '$code-edit.statusText' 1 "Ln 14 Col 1"
expect find '$code-edit.statusText' 2 "Ln 6 Col 1"
expect find '$code-edit.bookmarkedLines' 1 ""
expect find '$code-edit.bookmarkedLines' 2 "4, 11"
expect find incremental-find-text.badge 1 "1 of 5"
expect find incremental-find-text.badge 2 "2 of 5"
expect find @modal.windowTitle 1 "Replace in Selection"
# The replacement reached the selected lines only, and one undo took all of it back.
expect find '$code-edit.canUndo' 1 true
expect find '$code-edit.canUndo' 2 false
expect find '$code-edit.modified' 1 true
sed -n 3,4p "$main" >"$work/replaced.txt"
printf 'long puts(const char *text);\nlong printf(const char *format, ...);\n' >"$work/expected.txt"
cmp -s "$work/replaced.txt" "$work/expected.txt" || fail "the selected lines read: $(cat "$work/replaced.txt")"
[ "$(grep -c '^int ' "$main")" = 1 ] && grep -q '^    int i;' "$main" || fail "lines outside the selection changed"

# The next start offers main.c under File > Recent Files (its first row is the "Today" heading).
run recent "$kxp" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
popup RecentFilesMenu
wait 300
key Down
key Down
key Return
wait 500
print $editor windowTitle
close
STEPS
expect recent '$code-edit.windowTitle' 1 "main.c"
echo "find and open: ok"

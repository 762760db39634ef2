#!/bin/sh
# Find in Files as a user does it, on a copy of examples/helloc: Edit's Find In Files (its key)
# opens the dialog, the word typed is searched in the entire solution, the Find window lists
# each line that holds it under its file with the status of the search, and Return on a hit
# opens the file at that line, where Find in Document lists the lines of the word at the caret.
# The hits are grep's over the solution's sources. Then the dialog searches a folder of the
# repository for find-window.png and find-in-files.png. Last, Search Dependencies after a build.
# Usage: find-in-files.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
kxp="$work/ide/helloc.kxp"
editor='$code-edit'
list="\$ide_find_window>build-log-list-view"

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

run find "$kxp" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
modal Ctrl+Shift+F
until 30000 @modal windowTitle Find in Files
wait 200
print find-in-files-dialog-find-context:flat currentText
type printf
key Return
until 60000 \$ide_find_window searching false
wait 300
print \$ide_find_window statusText
rows $list
focus $list
key Down
key Return
wait 800
print $editor windowTitle
print $editor statusText
# Find in Document on the word at the caret lists the document's lines that hold it.
call @main findInDocument
until 60000 \$ide_find_window searching false
wait 300
print \$ide_find_window statusText
# A folder of the repository with the options shown, for the screenshots.
modal Ctrl+Shift+F
until 30000 @modal windowTitle Find in Files
wait 200
key Ctrl+A
type FindParameters
set find-in-files-dialog-find-context:flat currentIndex 5
call @modal contextChanged
focus find-in-files-dialog-folder:flat
type $source/ide/search
focus find-in-files-dialog-file-types:flat
type *.cpp *.h
wait 300
shot find-in-files @modal
click button1
until 60000 \$ide_find_window searching false
wait 300
print \$ide_find_window statusText
# Room for the groups in the shot: the window takes most of the main window.
set \$ide_find_window minimumHeight 520
set \$ide_find_window minimumWidth 700
wait 500
shot find-window @main
close
STEPS
expect find "find-in-files-dialog-find-context:flat.currentText" 1 "Entire Solution"
dash=$(printf '\342\200\224')
hits=$(grep -c printf "$work/ide/main.c")
expect find \$ide_find_window.statusText 1 "Search complete $dash $hits matches in 1 file"
# The rows: main.c's group, one row per line of grep's, the closing row.
for line in $(grep -n printf "$work/ide/main.c" | cut -d: -f1); do
  text=$(sed -n "${line}p" "$work/ide/main.c" | sed 's/^[[:space:]]*//')
  grep -qF "$list.row=main.c $dash" "$work/find.out" || fail "no group of main.c"
  grep -qF "/$text" "$work/find.out" || fail "no row for line $line: $text"
done
[ "$(grep -c "^$list.row=" "$work/find.out")" = $((hits + 2)) ] || fail "rows: $(grep "^$list.row=" "$work/find.out")"
grep -q "^$list.row=Find complete$" "$work/find.out" || fail "no closing row"
# Return on the first hit opened main.c at grep's first line.
first=$(grep -n printf "$work/ide/main.c" | head -1 | cut -d: -f1)
expect find '$code-edit.windowTitle' 1 "main.c"
value find '$code-edit.statusText' 1 | grep -q "^Ln $first Col " || fail "the editor is at $(value find '$code-edit.statusText' 1)"
files=$(grep -rlF --include='*.cpp' --include='*.h' FindParameters "$source/ide/search" | wc -l)
matches=$(grep -rF --include='*.cpp' --include='*.h' FindParameters "$source/ide/search" | wc -l)
expect find \$ide_find_window.statusText 2 "Search complete $dash $hits matches"
expect find \$ide_find_window.statusText 3 "Search complete $dash $matches matches in $files files"

# With Search Dependencies on, a search of the solution after a build also reads the header
# main.c includes from outside the project, which the object records; nothing else holds the word.
cp -r "$source/examples/helloc" "$work/dep"
mkdir -p "$work/dep-inc"
printf '#define HELLO_BOARD 1\n' >"$work/dep-inc/board.h"
{ printf '#include "../dep-inc/board.h"\n'; cat "$source/examples/helloc/main.c"; } >"$work/dep/main.c"
run deps -set-setting "Find In Files/Search Dependencies=Yes" "$work/dep/helloc.kxp" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
key Alt+F7
until 120000 #Build_Log treeText Build complete
modal Ctrl+Shift+F
until 30000 @modal windowTitle Find in Files
wait 200
key Ctrl+A
type HELLO_BOARD
set find-in-files-dialog-find-context:flat currentIndex 3
call @modal contextChanged
focus find-in-files-dialog-file-types:flat
key Ctrl+A
type *.c *.h
click button1
until 60000 \$ide_find_window searching false
wait 300
print \$ide_find_window statusText
rows $list
close
STEPS
expect deps \$ide_find_window.statusText 1 "Search complete $dash 1 match in 1 file"
grep -qF "$list.row=board.h $dash" "$work/deps.out" || fail "no group of the header: $(grep "^$list.row=" "$work/deps.out")"
grep -qF "/#define HELLO_BOARD 1" "$work/deps.out" || fail "no row for the header's line"
echo "find in files: ok"

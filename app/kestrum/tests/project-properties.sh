#!/bin/sh
# The project properties dialog on a copy of BlinkLib, opened by View > Properties on the Blink
# project: its heading, the pages with "General" first, a search, and an edit that Cancel takes
# back ("Confirm forget changes" answered Yes), so the saved solution file keeps the old value.
# Usage: project-properties.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

cp -r "$source/examples/blinklib" "$work/ide"
# One run: the dialog is opened, searched and edited, then cancelled and the question answered
# with the key $2 ("Alt+Y" or "Alt+N"); the solution is saved. Output in $work/$1.out.
props() {
  cp -r "$source/examples/blinklib" "$work/$1"
  cat >"$work/$1.steps" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
select ProjectListView Project ‘Blink’
wait 200
later call @main viewProjectProperties
until 30000 @modal objectName ProjectPropertiesDialog
wait 300
print @modal windowTitle
rows properties-dialog-page-tree
call properties-dialog-filter:flat setFocus
type map file
wait 300
${shots:+shot project-properties @modal}
select properties-dialog-page-tree Linker/Linker
wait 200
print properties-dialog-description plainText
select properties-dialog-list-view Linker/Generate Map File
wait 200
later click properties-dialog-list-view>edit-toolbutton:flat
until 30000 choice-list visible true
wait 200
key Down
key Return
wait 300
modal Escape
until 30000 @modal windowTitle Kestrum
wait 300
print @modal windowTitle
key $2
wait 300
call @main fileSaveAllClicked
wait 500
close
STEPS
  TARVEX_GUI_STEPS="$work/$1.steps" TARVEX_ROOT_USER_DIR="$work/home-$1" \
    timeout 300 "$bin/kestrum" -disable-launcher "$work/$1/blinklib.kxp" \
    >"$work/$1.out" 2>"$work/$1.err" || { cat "$work/$1.err" >&2; fail "kestrum ($1) ended with $?"; }
  grep "^step:" "$work/$1.err" >&2 && fail "$1: a step failed"
  grep -qxF "@modal.windowTitle=Properties" "$work/$1.out" || fail "$1: View > Properties did not open the dialog"
  [ "$(grep -m1 '^properties-dialog-page-tree.row=' "$work/$1.out")" = "properties-dialog-page-tree.row=General" ] \
    || fail "$1: General is not the first page"
  grep -q "^properties-dialog-description.plainText=Generate Map File" "$work/$1.out" \
    || fail "$1: the group's first row is not the current one"
  grep -q "^@modal.windowTitle=.*Kestrum" "$work/$1.out" || fail "$1: Cancel after the edit did not ask"
}

# Whether the saved solution file of run $1 sets the map file anywhere.
sets_map_file() {
  python3 - "$work/$1/blinklib.kxp" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
sys.exit(0 if any(e.get("linker_map_file") is not None for e in root.iter()) else 1)
PY
}

props kept Alt+N
sets_map_file kept || fail "answered No, the edit is not in the saved file"
props reverted Alt+Y
sets_map_file reverted && fail "answered Yes, the saved file still holds the edit"
echo "project properties: View > Properties opens the dialog; Cancel takes its edit back out of the file on Yes"

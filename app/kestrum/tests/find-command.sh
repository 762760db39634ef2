#!/bin/sh
# The Find command as a user gives it, on a copy of examples/helloc's main.c: Search > Find
# chosen from the menu opens the find dialog; its shortcut Ctrl+F, typed with Control held
# down, opens the incremental find bar over the editor instead.
# Usage: find-command.sh <kestrum> <source directory>
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
. "$(dirname "$0")/solution-common.sh"
cp "$source/examples/helloc/main.c" "$work/main.c"

cat >"$work/find.steps" <<'STEPS'
until 30000 @main updatesEnabled true
wait 300
focus $code-edit
popup Menu-Search
wait 300
key Down
modal Return
until 30000 @modal windowTitle Find
print @modal windowTitle
print @modal objectName
call @modal reject
wait 300
focus $code-edit
hold Ctrl+F
until 30000 incremental-find visible true
print incremental-find visible
print incremental-find-text text
key Escape
wait 200
close
STEPS
TARVEX_GUI_STEPS="$work/find.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 120 "$kestrum" -disable-launcher "$work/main.c" >"$work/find.out" 2>"$work/find.err" \
  || fail "kestrum ended with $?"
grep -q '^@modal.windowTitle=Find$' "$work/find.out" || fail "the menu entry did not open the find dialog"
grep -q '^@modal.objectName=find-dialog$' "$work/find.out" || fail "the dialog is not the editor's find dialog"
grep -q '^incremental-find.visible=true$' "$work/find.out" || fail "Ctrl+F did not open the incremental find bar"
echo "find-command: the menu opens the dialog, the shortcut the incremental bar"

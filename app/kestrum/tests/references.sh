#!/bin/sh
# References and the recent files as a user meets them, on a copy of examples/helloc served by
# the index program: main.c opened from the solution, the caret on the call of printf, Find
# References lists the declaration and the call in the References window (grouped under main.c,
# "Search complete"); the Recent Files window lists main.c under "Today", and the toolbar's search
# for "main" shows it in a view among the editors; once its editor is closed, Open With on its row
# (the Menu key, then the submenu's second tool) opens it in the binary editor.
# Usage: references.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
kxp="$work/ide/helloc.kxp"
editor='$code-edit'
refs='$ide_references_window'
recent='$ide_file_history_window'

cat >"$work/refs.steps" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
modal Ctrl+Alt+O
until 30000 @modal windowTitle Open From Solution
wait 200
type ma
until 10000 ProjectOpenDialog currentText main.c
key Return
until 10000 $editor windowTitle main.c
click $editor
key Ctrl+Home
key Down, Down, Down, Down
key Down, Down, Down, Down
key Down, Down
key Right, Right, Right, Right
key Right, Right, Right, Right
print $editor statusText
later call $editor findReferences
until 60000 $refs statusText Search complete
print $refs statusText
print $refs resultText
shot references-ide @main
focus $recent
until 10000 $recent rowText main.c
print $recent rowText
shot recent-files-ide $recent
focus $editor
trigger FileClose
wait 300
select ${recent}-list main.c
focus ${recent}-list
later key Menu
wait 500
key h
wait 300
${shots:+shot recent-files-open-with @main @screen}
key Down
key Return
until 30000 \$ide_binary_edit filePath main.c
print \$ide_binary_edit filePath
set SearchKestLineEdit:flat currentText main
call @main searchKest
until 10000 history-view rowText Recent Files
print history-view windowTitle
print history-view rowText
close
STEPS
TARVEX_GUI_STEPS="$work/refs.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 300 "$kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Main Window/State=Normal" -set-setting "Environment/Main Window/Geometry=0,0,1200,800" "$kxp" \
  >"$work/refs.out" 2>"$work/refs.err" || fail "kestrum ended with $?: $(tail -5 "$work/refs.err")"
grep -q 'step:' "$work/refs.err" && fail "a step failed: $(grep 'step:' "$work/refs.err")"
grep -qxF '$code-edit.statusText=Ln 11 Col 9' "$work/refs.out" || fail "the caret is not on the call: $(grep statusText "$work/refs.out")"
grep -q '^\$ide_references_window.statusText=Search complete .* 2 matches in 1 file$' "$work/refs.out" \
  || fail "the search ended otherwise: $(grep statusText= "$work/refs.out")"
# The whole list: main.c's group, the declaration and the call, the closing row.
python3 - "$work/refs.out" <<'PY' || fail "the References window listed otherwise: $(cat "$work/refs.out")"
import sys
text = open(sys.argv[1], encoding='utf-8').read()
key = '$ide_references_window.resultText='
blocks = []
lines = text.split('\n')
for i, line in enumerate(lines):
    if line.startswith(key):
        block = [line[len(key):]]
        for more in lines[i + 1:]:
            if '=' in more.split(' ')[0] and more.startswith('$'):
                break
            block.append(more)
        blocks.append(block)
full = blocks[0]
assert full[0].startswith('main.c'), full
assert '  int printf(const char *format, ...);' in full, full
assert '  printf("%d squared is %d\\n", i, i * i);' in full, full
assert full[-1] == 'Find complete', full
PY
grep -qxF '$ide_file_history_window.rowText=Today' "$work/refs.out" && grep -q '^  main\.c | ' "$work/refs.out" \
  || fail "Recent Files does not list main.c: $(grep rowText "$work/refs.out")"
# The toolbar search lists what the windows hold of "main" in a view among the editors (Recent
# Files need not be its first group: the built-in favourites come first where the help is built).
grep -qxF 'history-view.windowTitle=Search' "$work/refs.out" || fail "the search shows no view"
grep -qE '^(history-view\.rowText=)?Recent Files$' "$work/refs.out" && grep -q "| $work/ide/main\.c\$" "$work/refs.out" \
  || fail "the search's view does not list main.c under Recent Files: $(cat "$work/refs.out")"
# Open With from the Recent Files row's menu: the binary editor tool opens the row's file.
grep -qxF "\$ide_binary_edit.filePath=$work/ide/main.c" "$work/refs.out" ||
  fail "Open With Binary Editor on the Recent Files row: $(grep binary_edit "$work/refs.out")"
echo "references: ok"

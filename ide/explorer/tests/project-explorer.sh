#!/bin/sh
# The project explorer as a user works with it, in kestrum on a copy of examples/blinklib with a
# folder added to Blink: the tree of the solution with its badges, the collapse commands, the name filter "MAIN" keeping main.s with its
# ancestors, and the open rows kept in the session file (read with Python's xml.etree) and
# given back at the next start; the collapse commands from the Project menu, a property row in
# the Properties window, and the strip's build button with the outputs appearing after it.
# Usage: project-explorer.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
cp -r "$source/examples/blinklib" "$work/"
mkdir "$work/blinklib/blink/docs"
echo "Blinks the LED." >"$work/blinklib/blink/docs/readme.txt"
python3 - "$work/blinklib/blinklib.kxp" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
text = text.replace('<file file_name="main.s" />',
                    '<folder Name="Docs"><file file_name="docs/readme.txt" /></folder>\n    <file file_name="main.s" />')
open(path, 'w').write(text)
PY

run() {
  name=$1
  shift
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
    timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
    -set-setting "Environment/Project Explorer/Count Projects=Yes" -set-setting "Environment/Project Explorer/Count Files=Yes" \
    "$@" "$work/blinklib/blinklib.kxp" >"$work/$name.out" 2>"$work/$name.err" || fail "kestrum ($name) ended with $?"
  if grep -q "^step: " "$work/$name.err"; then fail "a step of $name failed"; fi
}
value() { grep "^$2=" "$work/$1.out" | sed -n "${3}p" | sed "s/^$2=//"; }
expect() {
  got=$(value "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1: $2 ($3) is \"$got\", not \"$4\""
}

tree='$ide_project_explorer'
run open <<STEPS
until 30000 @main windowTitle BlinkLib
until 60000 @main updatesEnabled true
wait 300
print $tree rowsText
call $tree collapseToFiles
print $tree rowsText
${shots:+shot explorer $tree}
call $tree collapseToSolutions
call $tree startNameFiltering
wait 300
type MAIN
wait 600
print $tree rowsText
${shots:+shot explorer-filter $tree}
call $tree cancelNameFiltering
wait 100
call $tree collapseToProjects
print $tree rowsText
focus $tree
key End
key Right
wait 100
print $tree rowsText
close
STEPS

expect open "$tree.rowsText" 1 "Solution ‘BlinkLib’|  Project ‘Blink’|  Project ‘Delay’"
expect open "$tree.rowsText" 2 "Solution ‘BlinkLib’|  Project ‘Blink’|    Docs|      readme.txt|    main.s|  Project ‘Delay’|    delay.s"
expect open "$tree.rowsText" 3 "Solution ‘BlinkLib’|  Project ‘Blink’|    main.s"
expect open "$tree.rowsText" 4 "Solution ‘BlinkLib’|  Project ‘Blink’|  Project ‘Delay’"
expect open "$tree.rowsText" 5 "Solution ‘BlinkLib’|  Project ‘Blink’|  Project ‘Delay’|    delay.s"

paths=$(python3 - "$work/blinklib/blinklib.kxs" <<'PY'
import sys
import xml.etree.ElementTree as E
root = E.parse(sys.argv[1]).getroot()
print('|'.join(e.get('path') for e in root.iter('ProjectSessionItem')), len(list(root.iter('SourceCodeControlLogin'))))
PY
)
[ "$paths" = "BlinkLib|BlinkLib;Delay 0" ] || fail "the session keeps \"$paths\", not the open rows (and no login)"

run reopen <<STEPS
until 30000 @main windowTitle BlinkLib
until 60000 @main updatesEnabled true
wait 300
print $tree rowsText
close
STEPS
expect reopen "$tree.rowsText" 1 "Solution ‘BlinkLib’|  Project ‘Blink’|  Project ‘Delay’|    delay.s"
# The explorer's own commands from the Project menu, and a property row that shows its
# configuration in the Properties window.
run commands -set-setting "Environment/Project Explorer/Properties Display=1" <<STEPS
until 30000 @main windowTitle BlinkLib
until 60000 @main updatesEnabled true
wait 300
call $tree collapseToFiles
popup Menu-Project
wait 300
key T
wait 300
key P
wait 300
print $tree rowsText
print properties-window-configuration-combo:flat currentText
focus $tree
key Home
wait 300
key Down
wait 300
print properties-window-configuration-combo:flat currentText
print \$ide_properties_window shownTitle
close
STEPS
expect commands "$tree.rowsText" 1 "Solution ‘BlinkLib’|  Additional Linker Options: -l-|  Identify String: MSP430F149|  Include Standard Libraries: No|  Debug|  Release|  Project ‘Blink’|  Project ‘Delay’"
expect commands "properties-window-configuration-combo:flat.currentText" 1 "Debug"
expect commands "properties-window-configuration-combo:flat.currentText" 2 "Common"
expect commands "\$ide_properties_window.shownTitle" 1 "BlinkLib Properties"
# The strip's build button builds the active project; each step that ends refreshes its row, so
# the outputs appear under the projects without touching the tree.
run build -set-setting "Environment/Project Explorer/Show Output Files=Yes" \
  -set-setting "Environment/Project Explorer/Properties Display=0" <<STEPS
until 30000 @main windowTitle BlinkLib
until 60000 @main updatesEnabled true
wait 300
call $tree collapseToFiles
print $tree rowsText
click ToolButton-ProjectExplorerBuildAction
until 120000 #Build_Log treeText Build complete
wait 500
call $tree collapseToFiles
print $tree rowsText
close
STEPS
expect build "$tree.rowsText" 1 "Solution ‘BlinkLib’|  Project ‘Blink’|    Docs|      readme.txt|    main.s|  Project ‘Delay’|    delay.s"
expect build "$tree.rowsText" 2 "Solution ‘BlinkLib’|  Project ‘Blink’|    Docs|      readme.txt|    main.s|    Output Files|  Project ‘Delay’|    delay.s|    Output Files"
echo "project-explorer: ok"

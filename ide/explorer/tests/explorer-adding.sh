#!/bin/sh
# Adding to a project from the explorer in kestrum, on a copy of examples/helloc: New Folder on
# the project row makes "Src" through its dialog, Add Existing Items on that folder takes a C file
# of the project's directory through the file dialog, the saved solution (read with Python's
# xml.etree) holds the folder with the file named relative to the project, and the project then
# builds with it: "Build complete" and the file's object on disk. Then the solution's link
# command ("Insert Link To Existing Solution") links a copy of examples/hello, which shows under
# the solution and is saved as its import, and a faulty solution file is refused with a box and
# opened at its faulty line. With a screenshot directory the menu of a file row is
# taken as explorer-menu.png.
# Usage: explorer-adding.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
cp -r "$source/examples/helloc" "$source/examples/hello" "$work/"
cat >"$work/helloc/extra.c" <<'C'
int extra_value(int x)
{
    return x * 3 + 1;
}
C

printf '<!DOCTYPE Kestrum_Project_File>\n<solution Name="Broken">\n  <project Name="A">\n  </projekt>\n</solution>\n' \
  >"$work/broken.kxp"

tree='$ide_project_explorer'
cat >"$work/adding.steps" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
select ProjectListView Project ‘HelloC’
focus ProjectListView
later click ToolButton-ProjectNewFolder
until 10000 @modal windowTitle New Folder
print @modal>NewFolderNameFilter:flat text
set @modal>NewFolderNameFilter:flat text Src
click @modal>button1
wait 300
print $tree rowsText
select ProjectListView Src
focus ProjectListView
later click ToolButton-ProjectAddExistingFileToSelection
until 10000 @modal objectName QFileDialog
wait 300
type $work/helloc/extra.c
key Return
wait 500
print $tree rowsText
select ProjectListView extra.c
focus ProjectListView
${shots:+modal Shift+F10}
${shots:+wait 400}
${shots:+shot explorer-menu ProjectContextMenu}
${shots:+key Escape}
${shots:+wait 200}
click ToolButton-ProjectExplorerBuildAction
until 120000 #Build_Log treeText Build complete
wait 300
print $tree rowsText
select ProjectListView Solution ‘HelloC’
focus ProjectListView
later call $tree importSolution
until 10000 @modal windowTitle Insert Link To Existing Solution
wait 300
type $work/hello/hello.kxp
key Return
wait 500
print $tree rowsText
select ProjectListView Solution ‘HelloC’
focus ProjectListView
later call $tree importSolution
until 10000 @modal windowTitle Insert Link To Existing Solution
wait 300
type $work/broken.kxp
key Return
until 10000 @modal>message-box-text text invalid
print @modal>message-box-text text
click @modal>button1
wait 300
print \$code-edit statusText
print $tree rowsText
call $tree editProjectFileAsText
wait 300
close
STEPS
TARVEX_GUI_STEPS="$work/adding.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Build/Save Project File On Build=Yes" \
  "$work/helloc/helloc.kxp" >"$work/adding.out" 2>"$work/adding.err" || fail "kestrum ended with $?"
grep -q "^step: " "$work/adding.err" && fail "a step failed"

value() { grep "^$1=" "$work/adding.out" | sed -n "${2}p" | sed "s/^$1=//"; }
[ "$(value @modal\>NewFolderNameFilter:flat.text 1)" = "New Folder" ] || fail "the folder name is not \"New Folder\" at first"
rows=$(value "$tree.rowsText" 1)
case $rows in
  *"Project ‘HelloC’|"*"    Src|"*) ;;
  *) fail "no folder Src under the project: $rows" ;;
esac
rows=$(value "$tree.rowsText" 2)
case $rows in
  *"    Src|      extra.c"*) ;;
  *) fail "extra.c is not in Src: $rows" ;;
esac

# The saved solution: the folder and its file, named from the project's directory.
saved=$(python3 - "$work/helloc/helloc.kxp" <<'PY'
import sys
import xml.etree.ElementTree as E
root = E.parse(sys.argv[1]).getroot()
project = [p for p in root.iter('project') if p.get('Name') == 'HelloC'][0]
folders = [f for f in project.findall('folder') if f.get('Name') == 'Src']
files = [f.get('file_name') for f in folders[0].findall('file')] if folders else []
top = [f.get('file_name') for f in project.findall('file')]
links = [s.get('file_name') for s in root.findall('import')]
print(len(folders), ','.join(files), 'extra.c' in top, ','.join(links))
PY
)
[ "$saved" = "1 extra.c False ../hello/hello.kxp" ] ||
  fail "the saved solution holds \"$saved\", not the folder Src with extra.c and the link to hello"

rows=$(value "$tree.rowsText" 4)
case $rows in
  *"Solution ‘Hello’"*) ;;
  *) fail "the linked solution is not shown: $rows" ;;
esac
# A faulty solution is not linked: the box names it and the file opens at the faulty line.
grep -q "^@modal>message-box-text.text=The project file '$work/broken.kxp' is invalid." "$work/adding.out" ||
  fail "no box naming the faulty solution"
grep -qF '$code-edit.statusText=Ln 4 ' "$work/adding.out" || fail "the faulty solution is not open at its line"
[ "$(value "$tree.rowsText" 5)" = "$(value "$tree.rowsText" 4)" ] || fail "the faulty link changed the tree"
objects=$(find "$work/helloc" -name 'extra.*' ! -name extra.c | wc -l)
[ "$objects" -ge 1 ] || fail "the build wrote no object of extra.c"
echo ok

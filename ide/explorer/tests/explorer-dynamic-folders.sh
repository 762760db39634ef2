#!/bin/sh
# Dynamic folders from the explorer in kestrum, on a copy of examples/blinklib: New Folder on the
# Blink project with a source folder makes "Drivers" over blink/drivers, which shows the
# directory's assembly files at once; a file then made on disk (by this script, while kestrum
# runs) appears once the folder is synchronized with the disk, and the next build assembles it
# (the build log's echoed command lines). The folder's filter edited in the project properties
# dialog through the dynamic folder editor brings in the text file, and the rows follow; a file
# deleted on disk leaves at the next synchronization, and Convert to Regular Folder keeps the
# files the folder shows, as the saved solution holds them.
# Usage: explorer-dynamic-folders.sh <bin directory> <source directory>
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/testing/step-runs.sh"
cp -r "$source/examples/blinklib" "$work/"
drivers="$work/blinklib/blink/drivers"
mkdir "$drivers"
printf '; The UART driver of the program.\n        .PUBLIC uart_init\n        .CODE\nuart_init:  RET\n' >"$drivers/uart.s"
printf 'Notes on the drivers.\n' >"$drivers/notes.txt"

tree='$ide_project_explorer'
cat >"$work/dynamic.steps" <<STEPS
until 30000 @main windowTitle BlinkLib
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
select ProjectListView Project ‘Blink’
focus ProjectListView
later click ToolButton-ProjectNewFolder
until 10000 @modal windowTitle New Folder
set @modal>NewFolderNameFilter:flat text Drivers
set @modal>NewDynamicFolderDir:flat path $drivers
set @modal>NewDynamicFolderFilter:flat text *.s
click @modal>button1
wait 300
select ProjectListView Drivers
focus ProjectListView
key Right
until 10000 $tree rowsText uart.s
print $tree rowsText
until 30000 @file $work/created yes
select ProjectListView Drivers
focus ProjectListView
call $tree reloadDynamicFolder
until 10000 $tree rowsText spare.s
print $tree rowsText
key Alt+F7
wait 500
until 120000 #Build_Log treeText Build complete
wait 300
print #Build_Log treeText
select ProjectListView Drivers
wait 200
later call @main viewProjectProperties
until 30000 @modal objectName ProjectPropertiesDialog
wait 300
select properties-dialog-list-view Folder/Dynamic Folder Filter
wait 200
later click properties-dialog-list-view>edit-toolbutton:flat
until 30000 @modal windowTitle Dynamic Folder
wait 300
set @modal>DynamicFolderEditorFilter:flat text *.s;*.txt
click @modal>button1
until 30000 @modal objectName ProjectPropertiesDialog
wait 300
click @modal>button1
wait 300
select ProjectListView Drivers
focus ProjectListView
until 10000 $tree rowsText notes.txt
print $tree rowsText
until 30000 @file $work/deleted yes
select ProjectListView Drivers
focus ProjectListView
call $tree reloadDynamicFolder
until 10000 $tree rowsText Drivers|      notes.txt|      spare.s|    main.s
print $tree rowsText
call $tree removeDynamicFolder
wait 300
print $tree rowsText
call @main fileSaveAllClicked
wait 500
close
STEPS

# The file is made on disk only once the folder has shown the directory as it was.
(
  for _ in $(seq 600); do
    if grep -q '^\$ide_project_explorer.rowsText=.*uart.s' "$work/dynamic.out" 2>/dev/null; then
      printf '; A second routine, made on disk.\n        .PUBLIC spare\n        .CODE\nspare:  RET\n' >"$drivers/spare.s"
      echo yes >"$work/created"
      break
    fi
    sleep 0.1
  done
  # Then, once the folder shows the text file, one of its files goes from the disk.
  for _ in $(seq 1200); do
    if grep -q '^\$ide_project_explorer.rowsText=.*notes.txt' "$work/dynamic.out" 2>/dev/null; then
      rm "$drivers/uart.s"
      echo yes >"$work/deleted"
      exit 0
    fi
    sleep 0.1
  done
) &

TARVEX_GUI_STEPS="$work/dynamic.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Build/Show Command Lines=Yes" -set-setting "Environment/Build/Save Project File On Build=Yes" \
  -set-setting "Environment/Build/Find Error After Build=No" \
  "$work/blinklib/blinklib.kxp" >"$work/dynamic.out" 2>"$work/dynamic.err" || fail "kestrum ended with $?"
wait
grep -q "^step: " "$work/dynamic.err" && fail "a step failed"

value() { grep "^$1=" "$work/dynamic.out" | sed -n "${2}p" | sed "s/^$1=//"; }
rows=$(value "$tree.rowsText" 1)
case $rows in
  *"    Drivers|      uart.s|"*) ;;
  *) fail "the new dynamic folder does not show uart.s: $rows" ;;
esac
case $rows in
  *notes.txt* | *spare.s*) fail "the folder shows what its filter or the disk does not give: $rows" ;;
esac
rows=$(value "$tree.rowsText" 2)
case $rows in
  *"    Drivers|"*"spare.s"*) ;;
  *) fail "spare.s made on disk did not appear after synchronizing: $rows" ;;
esac

# The folder's filter changed through the properties dialog's own editor: the explorer's rows
# follow at once (they would otherwise name the files the folder read again replaced).
rows=$(value "$tree.rowsText" 3)
case $rows in
  *"    Drivers|"*"notes.txt"*"spare.s"*"uart.s"*) ;;
  *) fail "the rows do not follow the filter set in the properties dialog: $rows" ;;
esac

# A file deleted on disk leaves at the next synchronization; made regular, the folder keeps the
# files it showed.
for n in 4 5; do
  rows=$(value "$tree.rowsText" $n)
  case $rows in
    *uart.s*) fail "the deleted uart.s is still shown: $rows" ;;
    *"    Drivers|      notes.txt|      spare.s|    main.s"*) ;;
    *) fail "the folder does not show the disk after the deletion: $rows" ;;
  esac
done

# The build's echoed command lines assemble both files of the folder.
python3 - "$work/dynamic.out" <<'PY' || fail "the build does not assemble the folder's files"
import sys
lines = open(sys.argv[1], encoding='utf-8').read().split('\n')
start = [i for i, l in enumerate(lines) if l.startswith('#Build_Log.treeText=')]
if not start:
    sys.exit('no build log printed')
log = lines[start[-1]:]
assembled = [l for l in log if '/bin/has ' in l]
for name in ('spare.s', 'uart.s', 'main.s'):
    if not any(name in l for l in assembled):
        sys.exit('%s is not assembled:\n%s' % (name, '\n'.join(assembled)))
if not any('Build complete' in l for l in log):
    sys.exit('the build did not complete')
PY

# The saved solution: the folder, regular now, holds the files it showed and no settings of a
# dynamic folder.
saved=$(python3 - "$work/blinklib/blinklib.kxp" <<'PY'
import sys
import xml.etree.ElementTree as E
root = E.parse(sys.argv[1]).getroot()
project = [p for p in root.iter('project') if p.get('Name') == 'Blink'][0]
folders = [f for f in project.findall('folder') if f.get('Name') == 'Drivers']
if not folders:
    print('no folder')
else:
    folder = folders[0]
    files = sorted(f.get('file_name') for f in folder.findall('file'))
    print(len(folders), folder.get('path'), folder.get('filter'), ','.join(files))
PY
)
[ "$saved" = "1 None None drivers/notes.txt,drivers/spare.s" ] ||
  fail "the saved solution holds \"$saved\", not the regular folder Drivers with its two files"
echo ok

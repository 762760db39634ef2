#!/bin/sh
# The explorer's structural edits in kestrum, through the explorer's commands with the explorer
# focused, on a copy of examples/helloc with a folder of headers (Src) and one of notes (Docs):
# adding an existing C file through its file dialog and a new folder (Lib) through its dialog,
# copy and paste of Src ("Copy of Src"), cut and paste of that copy into Docs, in-place rename
# of a folder and of the project, removal of a file; each undone and redone. After every step
# the solution is saved and its text kept; Python's xml.etree reads each one afterwards and
# checks the project's rows, and the files on disk stay as they were. After each edit the main
# window's build command builds the project again.
# Usage: explorer-edits.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
cp -r "$source/examples/helloc" "$work/"
echo "#define LED_PORT 1" >"$work/helloc/config.h"
echo "Says hello." >"$work/helloc/notes.txt"
cat >"$work/helloc/extra.c" <<'C'
int extra_value(int x)
{
    return x * 3 + 1;
}
C
python3 - "$work/helloc/helloc.kxp" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
text = text.replace('<file file_name="main.c" />',
                    '<file file_name="main.c" />\n    <folder Name="Src"><file file_name="config.h" /></folder>'
                    '\n    <folder Name="Docs"><file file_name="notes.txt" /></folder>')
open(path, 'w').write(text)
PY
(cd "$work/helloc" && ls -1 | sort) >"$work/files-before"

kxp="$work/helloc/helloc.kxp"
tree='$ide_project_explorer'
# Saves the solution and prints its text, tagged so the checks below can tell the states apart.
save() {
  echo "call @main fileSaveAllClicked"
  echo "wait 200"
  echo "print @file $kxp"
}
# The main window's build command; the log tells how it ended.
build() {
  echo "key F7"
  echo "until 200000 #Build_Log treeText Build "
  echo "wait 300"
  echo "print #Build_Log treeText"
  echo "focus $tree"
}
# Undo, save, redo, save.
undo_redo() {
  echo "key Ctrl+Z"
  echo "wait 200"
  save
  echo "key Ctrl+Y"
  echo "wait 200"
  save
}

cat >"$work/edits.steps" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
focus $tree
$(build)
select ProjectListView Solution ‘HelloC’/Project ‘HelloC’
focus $tree
later click ToolButton-ProjectAddExistingFileToSelection
until 10000 @modal objectName QFileDialog
wait 300
type $work/helloc/extra.c
key Return
wait 500
focus $tree
$(save)
$(build)
$(undo_redo)
select ProjectListView Solution ‘HelloC’/Project ‘HelloC’
focus $tree
later click ToolButton-ProjectNewFolder
until 10000 @modal windowTitle New Folder
set @modal>NewFolderNameFilter:flat text Lib
click @modal>button1
wait 300
focus $tree
$(save)
$(undo_redo)
select ProjectListView Project ‘HelloC’/Src
key Ctrl+C
select ProjectListView Solution ‘HelloC’/Project ‘HelloC’
key Ctrl+V
wait 200
$(save)
$(build)
$(undo_redo)
select ProjectListView Project ‘HelloC’/Copy of Src
key Ctrl+X
wait 200
$(save)
select ProjectListView Project ‘HelloC’/Docs
key Ctrl+V
wait 200
$(save)
$(build)
key Ctrl+Z
wait 200
$(save)
key Ctrl+Z
wait 200
$(save)
key Ctrl+Y
key Ctrl+Y
wait 200
$(save)
select ProjectListView Project ‘HelloC’/Src
key F2
wait 300
${shots:+shot explorer-rename $tree}
type Headers
key Return
wait 300
$(save)
$(build)
$(undo_redo)
select ProjectListView Solution ‘HelloC’/Project ‘HelloC’
key F2
wait 300
type Hello2
key Return
wait 300
$(save)
$(build)
$(undo_redo)
select ProjectListView Project ‘Hello2’/Docs/notes.txt
later key Del
until 10000 @modal windowTitle Kestrum
wait 200
key Alt+Y
wait 200
$(save)
$(build)
$(undo_redo)
print $tree rowsText
close
STEPS

TARVEX_GUI_STEPS="$work/edits.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 400 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  "$kxp" >"$work/edits.out" 2>"$work/edits.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/edits.err"; then fail "a step failed"; fi

python3 - "$work/edits.out" "$kxp" <<'PY' || fail "the saved solutions or the builds are not as expected"
import re, sys
import xml.etree.ElementTree as E
out = open(sys.argv[1], encoding='utf-8').read()
tag = re.escape('@file.' + sys.argv[2] + '=')
# Each print of the file runs up to the next line a step printed.
chunks = re.split(r'^(?=@file\.|#Build_Log\.|\$ide_project_explorer\.)', out, flags=re.M)
states, builds = [], []
for chunk in chunks:
    if re.match(tag, chunk):
        body = re.sub(tag, '', chunk, count=1).replace('<!DOCTYPE Kestrum_Project_File>', '')
        root = E.fromstring(body.strip())
        project = root.find('project')
        def rows(node):
            result = []
            for e in node:
                if e.tag == 'file':
                    result.append(e.get('file_name'))
                elif e.tag == 'folder':
                    result.append(e.get('Name') + '{' + ','.join(rows(e)) + '}')
            return result
        states.append(project.get('Name') + ':' + ','.join(rows(project)))
    elif chunk.startswith('#Build_Log.treeText='):
        builds.append(chunk)
start = '$(KestDir)/lib/crt0.kxo,vectors.s,main.c'
src, docs = 'Src{config.h}', 'Docs{notes.txt}'
added = 'extra.c,Lib{}'
expected = [
    'HelloC:%s,%s,%s,extra.c' % (start, src, docs),                  # add an existing file
    'HelloC:%s,%s,%s' % (start, src, docs),                          # undo
    'HelloC:%s,%s,%s,extra.c' % (start, src, docs),                  # redo
    'HelloC:%s,%s,%s,%s' % (start, src, docs, added),                # new folder
    'HelloC:%s,%s,%s,extra.c' % (start, src, docs),                  # undo
    'HelloC:%s,%s,%s,%s' % (start, src, docs, added),                # redo
    'HelloC:%s,%s,%s,%s,Copy of Src{config.h}' % (start, src, docs, added),   # paste
    'HelloC:%s,%s,%s,%s' % (start, src, docs, added),                          # undo
    'HelloC:%s,%s,%s,%s,Copy of Src{config.h}' % (start, src, docs, added),   # redo
    'HelloC:%s,%s,%s,%s' % (start, src, docs, added),                          # cut
    'HelloC:%s,%s,Docs{notes.txt,Copy of Src{config.h}},%s' % (start, src, added),  # paste into Docs
    'HelloC:%s,%s,%s,%s' % (start, src, docs, added),                          # undo the paste
    'HelloC:%s,%s,%s,%s,Copy of Src{config.h}' % (start, src, docs, added),   # undo the cut: back last
    'HelloC:%s,%s,Docs{notes.txt,Copy of Src{config.h}},%s' % (start, src, added),  # redo both
    'HelloC:%s,Headers{config.h},Docs{notes.txt,Copy of Src{config.h}},%s' % (start, added),  # rename folder
    'HelloC:%s,Src{config.h},Docs{notes.txt,Copy of Src{config.h}},%s' % (start, added),
    'HelloC:%s,Headers{config.h},Docs{notes.txt,Copy of Src{config.h}},%s' % (start, added),
    'Hello2:%s,Headers{config.h},Docs{notes.txt,Copy of Src{config.h}},%s' % (start, added),  # rename project
    'HelloC:%s,Headers{config.h},Docs{notes.txt,Copy of Src{config.h}},%s' % (start, added),
    'Hello2:%s,Headers{config.h},Docs{notes.txt,Copy of Src{config.h}},%s' % (start, added),
    'Hello2:%s,Headers{config.h},Docs{Copy of Src{config.h}},%s' % (start, added),  # remove a file
    'Hello2:%s,Headers{config.h},Docs{Copy of Src{config.h},notes.txt},%s' % (start, added),  # undo: last child
    'Hello2:%s,Headers{config.h},Docs{Copy of Src{config.h}},%s' % (start, added),
]
ok = True
if len(states) != len(expected):
    print('saved %d times, not %d' % (len(states), len(expected)))
    ok = False
for i, (got, want) in enumerate(zip(states, expected)):
    if got != want:
        print('state %d: %s\n   not: %s' % (i + 1, got, want))
        ok = False
# The first build makes everything and the one after the added C file compiles it; after a
# paste or a removal the project's output was cleaned, so the build after them links again.
if len(builds) != 7:
    print('%d builds, not 7' % len(builds))
    ok = False
for i, b in enumerate(builds):
    if 'Build complete' not in b and 'Build up to date' not in b:
        print('build %d: %s' % (i + 1, b[:300]))
        ok = False
for i in (0, 1, 2, 3, 6):
    if i < len(builds) and 'Build complete' not in builds[i]:
        print('build %d did not build: %s' % (i + 1, builds[i][:300]))
        ok = False
if ok:
    print('builds: ' + '; '.join(b.split('\n', 1)[0].split('=', 1)[1] + ': ' + ('complete' if 'Build complete' in b else 'up to date') for b in builds))
sys.exit(0 if ok else 1)
PY

# Edits change the solution, never the files it names.
(cd "$work/helloc" && ls -1 | sort) >"$work/files-after"
for f in main.c vectors.s config.h notes.txt extra.c memory.xml; do
  grep -qx "$f" "$work/files-after" || fail "$f is gone from the disk"
done
grep -q "^\$ide_project_explorer.rowsText=.*Project ‘Hello2’" "$work/edits.out" || fail "the tree does not end with the renamed project"
objects=$(find "$work/helloc" -name 'extra.*' ! -name extra.c | wc -l)
[ "$objects" -ge 1 ] || fail "the build wrote no object of the added extra.c"
echo "explorer-edits: ok"

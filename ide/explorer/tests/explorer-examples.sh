#!/bin/sh
# The project explorer end to end in kestrum on a copy of one examples/ solution, as a user works
# with it: the tree shown for "kestrum FILE.kxp" (against the rows the .kxp itself names, read with
# Python's xml.etree), the name filter "MAIN" keeping the rows that hold it with their ancestors,
# the open rows kept in the session file and given back at the next start, the question when the
# .kxp changes on disk and the reload after Yes (the change shown), Package Solution (its archive unpacked by
# bundletool to the same files), Save Solution As (a .kxp that reopens), File > Open Solution on
# the package (a directory asked for, the solution unpacked, opened and built; opened again over
# a file the user changed, only that file asked about and kept), and a damaged copy reported in
# the build log and opened at its faulty line.
# Usage: explorer-examples.sh <bin directory> <source directory> <example>
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
example=$3
. "$source/testing/step-runs.sh"
origin="$source/examples/$example"
kxp=$(cd "$origin" && ls -- *.kxp)
case $kxp in *' '*|'') fail "examples/$example holds no single solution file" ;; esac
base=${kxp%.kxp}
cp -r "$origin" "$work/$example"
dir="$work/$example"
tree='$ide_project_explorer'

# run NAME [ARGUMENT...]: kestrum with the steps on standard input; its output in $work/NAME.out.
run() {
  name=$1
  shift
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/home" \
    timeout 300 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
    -set-setting "Environment/Build/Find Error After Build=No" "$@" >"$work/$name.out" 2>"$work/$name.err" \
    || fail "kestrum ($name) ended with $?"
  if grep -q "^step: " "$work/$name.err"; then fail "a step of $name failed"; fi
}
# value RUN KEY N: the Nth value printed for KEY.
value() { grep "^$2=" "$work/$1.out" | sed -n "${3}p" | sed "s/^$2=//"; }

# The rows of the solution file as the explorer names them ("Solution ‘S’/Project ‘P’/main.c"),
# one a line and sorted; with a pattern, only the rows whose text holds it (in any case) and
# their ancestors, as the name filter keeps them.
cat >"$work/oracle.py" <<'PY'
import os
import sys
import xml.etree.ElementTree as E

def rows(element, path, out):
    for child in element:
        if child.tag == 'project':
            text = 'Project ‘%s’' % child.get('Name')
        elif child.tag == 'folder':
            text = child.get('Name')
        elif child.tag == 'file':
            text = os.path.basename(child.get('file_name'))
        else:
            continue
        out.append(path + [text])
        rows(child, path + [text], out)

root = E.parse(sys.argv[1]).getroot()
out = [['Solution ‘%s’' % root.get('Name')]]
rows(root, out[0], out)
if len(sys.argv) > 2:
    pattern = sys.argv[2].lower()
    kept = set()
    for row in out:
        if pattern in row[-1].lower():
            for n in range(1, len(row) + 1):
                kept.add(tuple(row[:n]))
    out = [list(row) for row in kept]
for line in sorted('/'.join(row) for row in out):
    print(line)
PY
# The explorer's rowsText (every shown row indented by depth, joined with "|") as the same paths;
# "open" gives instead the session paths of the rows shown open (by display name, ";" between).
cat >"$work/shown.py" <<'PY'
import re
import sys

stack, paths, names, opened = [], [], [], []
for row in sys.argv[1].split('|') if sys.argv[1] else []:
    depth = (len(row) - len(row.lstrip(' '))) // 2
    text = row.strip(' ')
    stack[depth:] = [text]
    named = re.fullmatch(r'(?:Solution|Project) ‘(.*)’', text)
    names[depth:] = [named.group(1) if named else text]
    paths.append('/'.join(stack))
    if depth > 0 and ';'.join(names[:depth]) not in opened:
        opened.append(';'.join(names[:depth]))
if len(sys.argv) > 2:
    print('|'.join(opened))
else:
    for line in sorted(paths):
        print(line)
PY
same() {
  [ "$1" = "$2" ] || fail "$3: the explorer shows
$1
and not
$2"
}
expected=$(python3 "$work/oracle.py" "$dir/$kxp")
filtered=$(python3 "$work/oracle.py" "$dir/$kxp" MAIN)

# The tree; the filter over the tree closed down to the solution, so that it opens the ancestors
# of what it keeps; and rows left open for the session: the solution and its last project.
run open "$dir/$kxp" <<STEPS
until 30000 @main windowTitle -
until 60000 @main updatesEnabled true
wait 300
call $tree collapseToFiles
print $tree rowsText
call $tree collapseToSolutions
call $tree startNameFiltering
wait 300
type MAIN
wait 600
print $tree rowsText
print ProjectListView showsEmptyText
print ProjectListView emptyText
call $tree cancelNameFiltering
wait 100
call $tree collapseToProjects
focus $tree
key End
key Right
wait 100
print $tree rowsText
close
STEPS
same "$(python3 "$work/shown.py" "$(value open "$tree.rowsText" 1)")" "$expected" "$kxp opened"
same "$(python3 "$work/shown.py" "$(value open "$tree.rowsText" 2)")" "$filtered" "filtering MAIN"
# With nothing kept the list says so.
if [ -z "$filtered" ]; then says="true No matches"; else says="false No matches"; fi
[ "$(value open ProjectListView.showsEmptyText 1) $(value open ProjectListView.emptyText 1)" = "$says" ] \
  || fail "filtering MAIN: the list shows its message \"$(value open ProjectListView.emptyText 1)\": $(value open ProjectListView.showsEmptyText 1)"
left=$(value open "$tree.rowsText" 3)
kept=$(python3 - "$dir/$base.kxs" <<'PY'
import sys
import xml.etree.ElementTree as E
root = E.parse(sys.argv[1]).getroot()
print('|'.join(e.get('path') for e in root.iter('ProjectSessionItem')))
PY
)
same "$kept" "$(python3 "$work/shown.py" "$left" open)" "the session file's ProjectSessionItem paths"

# Restarted: the same rows open. The .kxp changed on disk (a folder added to the last project)
# while the user is in another window: back in the main window the reload is offered, and Yes
# reads it again, the folder shown among the same rows open. Then Package Solution with the
# proposed name, and Save Solution As "copy".
# The project left open last (the session's last path is "Solution;Project").
project=$(python3 "$work/shown.py" "$left" open | tr '|' '\n' | tail -n 1 | cut -d';' -f2)
last="${left%%|*}/Project ‘$project’"
( for i in $(seq 600); do
    grep -q "^@main.windowTitle=" "$work/again.out" 2>/dev/null && break
    sleep 0.1
  done
  python3 - "$dir/$kxp" "$project" <<'PY'
import sys
text = open(sys.argv[1]).read()
at = text.index('</project>', text.index('<project Name="%s"' % sys.argv[2]))
open(sys.argv[1], 'w').write(text[:at] + '  <folder Name="External" />\n  ' + text[at:])
PY
  touch -d '1 hour ago' "$dir/$kxp" && echo touched >"$work/touched" ) &
toucher=$!
run again "$dir/$kxp" <<STEPS
until 30000 @main windowTitle -
until 60000 @main updatesEnabled true
wait 300
print $tree rowsText
print @main windowTitle
until 60000 @file $work/touched touched
later call @main fileOpenSolutionClicked
until 10000 @modal windowTitle Open Solution
wait 300
key Escape
wait 300
focus @main
until 10000 @modal windowTitle Project System
wait 300
print message-box-text text
key Return
wait 500
until 60000 @main updatesEnabled true
wait 300
print $tree rowsText
later call $tree packageSolution
until 10000 @modal windowTitle Package Solution As
wait 300
print @focus text
key Return
until 10000 KestStatusBar currentMessage $base.kxr saved
call $tree collapseToProjects
focus $tree
key End
call $tree setActiveProject
later call $tree saveProjectFileAs
until 10000 @modal windowTitle Save Solution As
wait 300
type copy
key Return
until 30000 KestStatusBar currentMessage "copy.kxp" opened
until 60000 @main updatesEnabled true
wait 300
call $tree collapseToFiles
print $tree rowsText
focus $tree
key F7
until 200000 #Build_Log treeText Build complete
print #Build_Log treeText
close
STEPS
wait "$toucher"
[ "$(value again "$tree.rowsText" 1)" = "$left" ] || fail "the restart shows \"$(value again "$tree.rowsText" 1)\", not \"$left\""
grep -qxF "message-box-text.text=The project file has been modified externally." "$work/again.out" \
  || fail "changing $kxp on disk asked no reload"
same "$(python3 "$work/shown.py" "$(value again "$tree.rowsText" 2)")" \
  "$( (python3 "$work/shown.py" "$left"; echo "$last/External") | sort)" "the reloaded $kxp"
expected=$(python3 "$work/oracle.py" "$dir/$kxp")
[ "$(value again @focus.text 1)" = "$base.kxr" ] || fail "Package Solution proposes \"$(value again @focus.text 1)\""
same "$(python3 "$work/shown.py" "$(value again "$tree.rowsText" 3)")" "$expected" "copy.kxp reopened"
[ -f "$dir/copy.kxp" ] || fail "Save Solution As wrote no copy.kxp"
same "$(python3 "$work/oracle.py" "$dir/copy.kxp")" "$expected" "copy.kxp as written"
# The explorer's last project, made active before Save Solution As, is still the one Build
# Project builds (last, after what it depends on).
active=$(value open "$tree.rowsText" 1 | tr '|' '\n' | sed -n "s/^  Project ‘\(.*\)’\$/\1/p" | tail -n 1)
built=$(sed -n "s/^\(#Build_Log.treeText=\)\{0,1\}Building ‘\(.*\)’ from solution .*/\2/p" "$work/again.out" | tail -n 1)
[ "$built" = "$active" ] || fail "after Save Solution As, Build Project builds \"$built\", not the active \"$active\""

# The package holds the solution's files as they are on disk, and nothing else.
[ -f "$dir/$base.kxr" ] || fail "Package Solution wrote no $base.kxr"
mkdir "$work/extracted"
"$bin/bundletool" -x "$dir/$base.kxr" "$work/extracted" >"$work/bundletool.out" 2>&1 || fail "bundletool -x failed"
packed=$(cd "$work/extracted" && find . -type f | sort)
[ "$packed" = "$(cd "$origin" && find . -type f | sort)" ] || fail "the package holds
$packed"
for file in $packed; do
  cmp "$dir/$file" "$work/extracted/$file" || fail "$file unpacked differs"
done

# File > Open Solution on the package: a directory is asked for, the solution is unpacked into
# it and opened, and it builds.
mkdir "$work/unpacked"
run unpack <<STEPS
until 30000 @main updatesEnabled true
wait 500
later call @main fileOpenSolutionClicked
until 10000 @modal windowTitle Open Solution
wait 300
type $dir/$base.kxr
key Return
until 10000 @modal windowTitle Directory for solution
wait 300
print @modal windowTitle
type $work/unpacked
key Return
until 30000 KestStatusBar currentMessage "$kxp" opened
until 60000 @main updatesEnabled true
wait 300
call $tree collapseToFiles
print $tree rowsText
focus $tree
key Alt+F7
until 200000 #Build_Log treeText Build complete
print #Build_Log treeText
close
STEPS
[ "$(value unpack @modal.windowTitle 1)" = "Directory for solution" ] || fail "opening $base.kxr asked for no directory"
same "$(python3 "$work/shown.py" "$(value unpack "$tree.rowsText" 1)")" "$expected" "the unpacked $kxp"
for file in $packed; do
  cmp "$dir/$file" "$work/unpacked/$file" || fail "$file unpacked by the IDE differs"
done
grep -q "^Build complete" "$work/unpack.out" || fail "the unpacked solution did not build"

# Opened again into the same directory after the user changed the solution file there: only that
# file is asked about, and No keeps the user's version.
printf '<!-- the user'"'"'s -->\n' >>"$work/unpacked/$kxp"
touch -d '1 hour' "$work/unpacked/$kxp"
cp "$work/unpacked/$kxp" "$work/users.kxp"
run repack <<STEPS
until 30000 @main updatesEnabled true
wait 500
later call @main fileOpenSolutionClicked
until 10000 @modal windowTitle Open Solution
wait 300
type $dir/$base.kxr
key Return
until 10000 @modal windowTitle Directory for solution
wait 300
type $work/unpacked
key Return
until 10000 @modal windowTitle Open Packaged Solution
wait 300
print qt_msgbox_label text
key Return
until 30000 KestStatusBar currentMessage "$kxp" opened
close
STEPS
asked=$(grep -c "^qt_msgbox_label.text=" "$work/repack.out" || true)
[ "$asked" = 1 ] || fail "unpacking again asked $asked questions"
grep -qxF "qt_msgbox_label.text=$work/unpacked/$kxp exists and is dated later than package file - overwrite?" "$work/repack.out" \
  || fail "unpacking again did not ask about the changed $kxp"
cmp "$work/users.kxp" "$work/unpacked/$kxp" || fail "No did not keep the user's $kxp"

# A copy whose last project closes with a misspelt tag: the build log's "Project load failed"
# group, the box naming the file, and the file open at the line of the fault.
mkdir "$work/damaged"
line=$(python3 - "$dir/$kxp" "$work/damaged/$kxp" <<'PY'
import sys
text = open(sys.argv[1]).read()
at = text.rindex('</project>')
open(sys.argv[2], 'w').write(text[:at] + '</projekt>' + text[at + len('</project>'):])
print(text[:at].count('\n') + 1)
PY
)
run damaged "$work/damaged/$kxp" <<STEPS
until 30000 message-box-text text is invalid
wait 300
print message-box-text text
key Return
wait 300
print #Build_Log treeText
print \$code-edit statusText
close
STEPS
grep -qxF "message-box-text.text=The project file '$work/damaged/$kxp' is invalid." "$work/damaged.out" \
  || fail "no box names the damaged file"
grep -q "^#Build_Log.treeText=Project load failed" "$work/damaged.out" || fail "no load failure in the build log"
grep -q "^  Reported error: " "$work/damaged.out" || fail "no reported error in the build log"
grep -qF "\$code-edit.statusText=Ln $line " "$work/damaged.out" || fail "the damaged file is not open at line $line"
echo "explorer-examples ($example): ok"

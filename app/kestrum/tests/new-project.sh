#!/bin/sh
# File > New Project in the IDE makes a new solution from each project template the installation
# ships (the fixture templates while it ships none): the wizard's proposed name, its pages
# clicked through, the written files and the saved solution (read with Python's xml.etree), and a
# build in the IDE ("Build complete"); the same solution builds with projmake, and a program runs
# on the simulator with tgtrun.
# Usage: new-project.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/testing/step-runs.sh"
shots="${3:-}"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"
mkdir -p "$TARVEX_SCREENSHOT_DIR"

templates="$(dirname "$bin")/targets/project_templates.xml"
[ -f "$templates" ] || templates="$source/testing/fixtures/new-project/project_templates.xml"
# Board and processor templates as packages bring them, listed (in their groups) but not made.
boards="$source/testing/fixtures/new-project/board_templates.xml"

# One line per listed template: description, proposed name, project type, the number of pages
# it adds after the template page, and whether a program of it prints through the debug channel.
# The list as the IDE reads it: through the XML preprocessor, which puts shared fragments in place.
"$bin/tagcopy" "$templates" "$work/templates-read.xml" >"$work/tagcopy.out" 2>&1 || fail "tagcopy could not read $templates"
python3 - "$work/templates-read.xml" >"$work/templates.txt" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
for project in root.iter('project'):
    if 'hidden' in project.attrib:
        continue
    caption = project.get('caption', '')
    cpu = project.get('cpu_name') or project.get('cpu_generic_name') or ''
    if not caption and not cpu:
        continue
    kind = project.get('type', '')
    name = kind.replace(' ', '_').replace('+', 'p') + '_1'
    elements = list(project.iter())[1:]
    def chosen(e):
        return e.tag in ('property', 'propertygroup') and ('choose' in e.attrib or not e.get('value'))
    pages = 0
    pages += any(chosen(e) for e in elements)
    pages += any(e.tag == 'file' or (e.tag == 'folder' and 'path' in e.attrib and 'choose' in e.attrib)
                 for e in elements)
    pages += any(e.tag == 'configuration' for e in elements)
    print('\t'.join([project.get('description', ''), name, kind, str(pages)]))
PY
[ -s "$work/templates.txt" ] || fail "no template to make a project from in $templates"

count=0
while IFS='	' read -r description name kind pages; do
  count=$((count + 1))
  dir="$work/solutions$count"
  {
    echo "until 60000 @main updatesEnabled true"
    echo "wait 300"
    echo "later call @main newProject"
    echo "until 10000 @modal windowTitle New Project"
    # The first run narrows the list to the device of its template, which a board of another
    # group uses as well, before the shot.
    if [ "$count" -eq 1 ]; then
      echo "set new-project-search-box-field text ${description##*MSP430}"
      echo "wait 200"
      echo "rows new-project-listview"
    fi
    echo "select new-project-listview $description"
    echo "wait 300"
    echo "print new-project-name:flat text"
    [ "$count" -eq 1 ] && echo "shot new-project @modal"
    i=0
    while [ "$i" -lt "$pages" ]; do
      echo "print wizard-title-label text"
      echo "click wizard-next"
      echo "wait 200"
      i=$((i + 1))
    done
    [ "$pages" -eq 0 ] || echo "click wizard-finish"
    [ "$pages" -eq 0 ] && echo "click wizard-next"
    echo "until 60000 KestStatusBar currentMessage opened"
    echo "wait 300"
    echo "print KestStatusBar currentMessage"
    echo "print \$ide_project_explorer rowsText"
    echo "focus \$ide_project_explorer"
    echo "key Alt+F7"
    echo "until 120000 #Build_Log treeText Build"
    echo "print #Build_Log treeText"
    echo "close"
  } >"$work/steps$count.txt"
  TARVEX_GUI_STEPS="$work/steps$count.txt" TARVEX_ROOT_USER_DIR="$work/home$count" timeout 300 "$bin/kestrum" \
    -disable-launcher -templatesfile "$templates;$boards" -set-setting "Environment/General/Solution Directory=$dir" \
    -set-setting "Environment/Build/Building Threads=1" -set-setting "Environment/Build/Find Error After Build=No" \
    >"$work/ide$count.out" 2>"$work/ide$count.err" || fail "kestrum ended with $? making a $description"
  grep -qxF "new-project-name:flat.text=$name" "$work/ide$count.out" || fail "the wizard did not propose $name"
  kxp="$dir/$name/$name.kxp"
  [ -f "$kxp" ] || fail "the wizard wrote no $kxp"
  grep -qxF "KestStatusBar.currentMessage=Solution \"$name.kxp\" opened" "$work/ide$count.out" \
    || fail "the IDE did not open the new solution $name.kxp"
  grep -q "^Build complete" "$work/ide$count.out" || fail "the IDE did not build $name"
  grep -q "in configuration .*Debug" "$work/ide$count.out" || fail "the IDE built $name in no configuration"

  # The saved solution holds the project with its type, and every project file it names that
  # the template wrote is on disk.
  python3 - "$kxp" "$name" "$kind" >"$work/kxp$count.err" <<'PY' || fail "the saved $name.kxp: $(cat "$work/kxp$count.err")"
import os
import sys
import xml.etree.ElementTree as ET
path, name, kind = sys.argv[1:]
root = ET.parse(path).getroot()
projects = [p for p in root.iter('project') if p.get('Name') == name]
if len(projects) != 1:
    sys.exit('%d projects named %s' % (len(projects), name))
project = projects[0]
types = [c.get('project_type') for c in project.findall('configuration') if c.get('Name') == 'Common']
if types != [kind]:
    sys.exit('project type %s, not %s' % (types, kind))
files = [f.get('file_name') for f in project.iter('file')]
if not files:
    sys.exit('no files')
for f in files:
    if '$(' not in f and not os.path.isfile(os.path.join(os.path.dirname(path), f)):
        sys.exit('%s is not on disk' % f)
configurations = [c.get('Name') for c in root.findall('configuration')]
if 'Debug' not in configurations:
    sys.exit('no Debug configuration in %s' % configurations)
PY

  # projmake builds the saved solution as it stands.
  (cd "$dir/$name" && TARVEX_ROOT_USER_DIR="$work/home-cli" "$bin/projmake" -config Debug -threadnum 1 -rebuild \
    "$name.kxp" >"$work/projmake$count.out" 2>"$work/projmake$count.err") || fail "projmake could not build $name"
  if [ "$kind" = Executable ]; then
    status=0
    (cd "$dir/$name" && TARVEX_ROOT_USER_DIR="$work/home-cli" timeout 60 "$bin/tgtrun" -quiet -target sim \
      -solution "$name.kxp" -project "$name" -config Debug -serve </dev/null >"$work/run$count.out" 2>"$work/run$count.err") \
      || status=$?
    [ "$status" -eq 0 ] || fail "tgtrun ended with $status running $name"
    [ -s "$work/run$count.out" ] || fail "the $description printed nothing on the simulator"
    echo "$description: $(cat "$work/run$count.out")"
  fi
done <"$work/templates.txt"

# Project > Add New Project puts a library into the first solution made, beside its program;
# the two build together in the IDE and with projmake.
library=$(awk -F '\t' '$3 == "Library" { print; exit }' "$work/templates.txt")
if [ -n "$library" ]; then
  description=$(printf '%s' "$library" | cut -f1)
  name=$(printf '%s' "$library" | cut -f2)
  pages=$(printf '%s' "$library" | cut -f4)
  first=$(head -n 1 "$work/templates.txt" | cut -f2)
  second=$(sed -n 2p "$work/templates.txt" | cut -f1)
  secondPages=$(sed -n 2p "$work/templates.txt" | cut -f4)
  # The first template's name, taken, gives way to the next number.
  secondName=$(sed -n 2p "$work/templates.txt" | cut -f2 | sed 's/_1$/_2/')
  [ "$(sed -n 2p "$work/templates.txt" | cut -f2)" = "$first" ] || secondName=$(sed -n 2p "$work/templates.txt" | cut -f2)
  solution="$work/solutions1/$first/$first.kxp"
  {
    echo "until 60000 #Build_Log treeText ready to use"
    echo "until 60000 @main updatesEnabled true"
    echo "wait 300"
    echo "later call @main addNewProjectToSolution"
    echo "until 10000 @modal windowTitle New Project"
    echo "select new-project-listview $description"
    echo "wait 300"
    echo "print new-project-name:flat text"
    i=0
    while [ "$i" -lt "$pages" ]; do
      echo "click wizard-next"
      echo "wait 200"
      i=$((i + 1))
    done
    [ "$pages" -eq 0 ] || echo "click wizard-finish"
    [ "$pages" -eq 0 ] && echo "click wizard-next"
    echo "until 60000 KestStatusBar currentMessage opened"
    echo "wait 300"
    echo "print \$ide_project_explorer rowsText"
    echo "focus \$ide_project_explorer"
    echo "key Alt+F7"
    echo "until 120000 #Build_Log treeText Build"
    echo "print #Build_Log treeText"
    # File > New Project with a solution open asks where the project goes; added to this
    # solution, the second template's project takes the next free name.
    echo "later call @main newProject"
    echo "until 10000 @modal windowTitle New Project"
    echo "print wizard-title-label text"
    echo "click new-project-add-to-solution"
    echo "wait 300"
    echo "print wizard-title-label text"
    echo "select new-project-listview $second"
    echo "wait 300"
    echo "print new-project-name:flat text"
    i=0
    while [ "$i" -lt "$secondPages" ]; do
      echo "click wizard-next"
      echo "wait 200"
      i=$((i + 1))
    done
    [ "$secondPages" -eq 0 ] || echo "click wizard-finish"
    [ "$secondPages" -eq 0 ] && echo "click wizard-next"
    echo "until 60000 \$ide_project_explorer rowsText $secondName"
    echo "close"
  } >"$work/steps-add.txt"
  TARVEX_GUI_STEPS="$work/steps-add.txt" TARVEX_ROOT_USER_DIR="$work/home-add" timeout 300 "$bin/kestrum" \
    -disable-launcher -templatesfile "$templates;$boards" -set-setting "Environment/Build/Building Threads=1" \
    -set-setting "Environment/Build/Find Error After Build=No" "$solution" \
    >"$work/ide-add.out" 2>"$work/ide-add.err" || fail "kestrum ended with $? adding a $description"
  grep -qxF "new-project-name:flat.text=$name" "$work/ide-add.out" || fail "the wizard did not propose $name"
  grep -q "^Build complete" "$work/ide-add.out" || fail "the IDE did not build the solution with $name added"
  grep -qxF "wizard-title-label.text=Create new project" "$work/ide-add.out" || fail "File > New Project did not ask where"
  grep -qxF "new-project-name:flat.text=$secondName" "$work/ide-add.out" || fail "the wizard did not propose $secondName"
  python3 - "$solution" "$first" "$name" "$secondName" >"$work/add.err" <<'PY' || fail "the solution with $name added: $(cat "$work/add.err")"
import sys
import xml.etree.ElementTree as ET
path, first, *added = sys.argv[1:]
names = [p.get('Name') for p in ET.parse(path).getroot().iter('project')]
if names != [first] + added:
    sys.exit('projects %s' % names)
PY
  (cd "$(dirname "$solution")" && TARVEX_ROOT_USER_DIR="$work/home-cli" "$bin/projmake" -config Debug -threadnum 1 \
    -rebuild "$first.kxp" >"$work/projmake-add.out" 2>"$work/projmake-add.err") || fail "projmake could not build $first with $name"
fi
echo ok

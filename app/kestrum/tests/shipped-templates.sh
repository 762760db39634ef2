#!/bin/sh
# The installation's own project templates in kestrum, found through the default template list:
# a solution of one project from each of the MSP430F5529's templates, with the sources the
# templates write, opens with the folders and files of the templates in the explorer, and Build
# Solution makes both executables and the library.
# Usage: shipped-templates.sh <bin directory> <source directory>
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$(dirname "$0")/solution-common.sh"

device=MSP430F5529
mkdir "$work/ide"
python3 - "$(dirname "$bin")/targets/project_templates.xml" "$device" "$work/ide" <<'PY' || fail "the shipped templates hold no sources for $device"
import os
import sys
import xml.etree.ElementTree as ET
# The file is preprocessed when it is read: the per-device projects are one fragment put in
# place for each device, so the sources are read from the fragment.
root = ET.parse(sys.argv[1]).getroot()
fragment = root.find("xmldef")
for project, kind in (("App", "C_Executable"), ("Asm", "Assembly_Executable"), ("Lib", "Library")):
    template = next(p for p in fragment.findall("project") if p.get("template_name") == "$(device)_" + kind)
    os.makedirs(os.path.join(sys.argv[3], project))
    files = [f for f in template.iter("file") if (f.text or "").strip()]
    assert files, kind
    for f in files:
        with open(os.path.join(sys.argv[3], project, f.get("name")), "w") as out:
            out.write(f.text)
PY
cat >"$work/ide/new.kxp" <<XML
<!DOCTYPE Kestrum_Project_File>
<solution Name="New" target="9" version="2">
  <configuration Name="Common" />
  <project Name="App" template_name="${device}_C_Executable" template_configurations="Debug;Release">
    <configuration Name="Common" project_directory="App" />
  </project>
  <project Name="Asm" template_name="${device}_Assembly_Executable" template_configurations="Debug;Release">
    <configuration Name="Common" project_directory="Asm" />
  </project>
  <project Name="Lib" template_name="${device}_Library" template_configurations="Debug;Release">
    <configuration Name="Common" project_directory="Lib" />
  </project>
</solution>
XML

TARVEX_GUI_STEPS=/dev/stdin TARVEX_ROOT_USER_DIR="$work/home" timeout 300 "$bin/kestrum" -disable-launcher \
  -set-setting "Environment/Build/Find Error After Build=No" "$work/ide/new.kxp" \
  >"$work/ide.out" 2>"$work/ide.err" <<'STEPS' || fail "kestrum ended with $?"
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
call $ide_project_explorer collapseToFiles
print $ide_project_explorer rowsText
focus $ide_project_explorer
key Alt+F7
until 120000 #Build_Log treeText Build complete
print #Build_Log treeText
close
STEPS
rows='Solution ‘New’|  Project ‘App’|    Source Files|      main.c|    System Files|      crt0$(CpuExt).kxo|      reset$(CpuExt).kxo|  Project ‘Asm’|    Source Files|      main.s|    System Files|      crt0$(CpuExt).kxo|      reset$(CpuExt).kxo|  Project ‘Lib’|    Source Files|      library.c|      library.h'
grep -qxF "\$ide_project_explorer.rowsText=$rows" "$work/ide.out" || fail "the explorer does not show the templates' projects"
grep -q "^Build complete" "$work/ide.out" || fail "Build Solution did not complete"
for output in "App/App Debug/App.kxx" "Asm/Asm Debug/Asm.kxx" "Lib/Lib Debug/Lib.kxa"; do
  [ -f "$work/ide/$output" ] || fail "the IDE made no $output"
done
echo "shipped templates: the three projects open and build in the IDE"

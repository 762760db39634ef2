#!/bin/sh
# A solution whose two projects name templates instead of listing their contents (the BlinkLib
# example written as a library template and a program template, with configuration templates)
# opens in the IDE and in projmake as the same projects: the same build steps from the same
# projects in the same order, and the same files made; tgtrun debugs the program it names.
# Usage: templated-solution.sh <bin directory> <source directory>
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="$work/shots"

mkdir -p "$work/ide/delay" "$work/ide/blink" "$work/templates"
cp "$source/examples/blinklib/delay/delay.s" "$work/ide/delay/"
cp "$source/examples/blinklib/blink/main.s" "$work/ide/blink/"
cp "$source/examples/blinklib/memory.xml" "$work/ide/"
cat >"$work/templates/blink_templates.xml" <<'XML'
<!DOCTYPE Project_Templates_File>
<projects>
  <project template_name="DelayLibrary" type="Library" description="A library of delay loops">
    <configuration name="$(Configuration)" />
    <property name="project_directory" value="delay" />
    <file name="delay.s" />
  </project>
  <project template_name="BlinkProgram" type="Executable" description="Blinks through the delay library">
    <configuration name="$(Configuration)" />
    <property name="project_directory" value="blink" />
    <property name="linker_memory_map_file" value="$(ProjectDir)/../memory.xml" />
    <property name="linker_output_format" value="hex" />
    <property name="project_dependencies" value="Delay" />
    <file name="main.s" />
  </project>
  <configurations>
    <configuration name="Debug"><setting name="build_debug_information" value="Yes" /></configuration>
    <configuration name="Release"><setting name="build_debug_information" value="No" /></configuration>
  </configurations>
</projects>
XML
cat >"$work/ide/templated.kxp" <<'XML'
<!DOCTYPE Kestrum_Project_File>
<solution Name="Templated" target="9" version="2">
  <configuration Name="Common" link_include_standard_libraries="No" linker_additional_options="-l-" />
  <project Name="Delay" template_name="DelayLibrary" template_configurations="Debug;Release" />
  <project Name="Blink" template_name="BlinkProgram" template_configurations="Debug;Release" />
</solution>
XML
templates="$work/templates/*_templates.xml"

TARVEX_GUI_STEPS=/dev/stdin TARVEX_ROOT_USER_DIR="$work/home-ide" timeout 300 "$bin/kestrum" -disable-launcher \
  -templatesfile "$templates" -set-setting "Environment/Build/Building Threads=1" \
  -set-setting "Environment/Build/Find Error After Build=No" "$work/ide/templated.kxp" \
  >"$work/ide.out" 2>"$work/ide.err" <<STEPS || fail "kestrum ended with $?"
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
print KestStatusBar currentMessage
call \$ide_project_explorer collapseToFiles
print \$ide_project_explorer rowsText
focus \$ide_project_explorer
key Alt+F7
until 120000 #Build_Log treeText Build
print #Build_Log treeText
close
STEPS
grep -qxF 'KestStatusBar.currentMessage=Solution "templated.kxp" opened' "$work/ide.out" \
  || fail "the IDE did not open the templated solution"
grep -q "^Build complete" "$work/ide.out" || fail "the IDE's build did not complete"

# projmake rebuilds the same solution in the same place, over the IDE's files kept aside.
outputs="delay/Delay Debug/Delay.kxa|blink/Blink Debug/Blink.kxx|blink/Blink Debug/Blink.hex"
old_ifs=$IFS
IFS='|'
for output in $outputs; do
  [ -f "$work/ide/$output" ] || fail "the IDE made no $output"
  mkdir -p "$(dirname "$work/made/$output")"
  cp "$work/ide/$output" "$work/made/$output"
done
IFS=$old_ifs
(cd "$work/ide" && TARVEX_ROOT_USER_DIR="$work/home-cli" "$bin/projmake" -templatesfile "$templates" \
  -config Debug -threadnum 1 -rebuild templated.kxp >"$work/projmake.out" 2>"$work/projmake.err") || fail "projmake failed"

# The steps as "<step> '<file>' from project '<project>'", in the order they ran: projmake names
# the project on each step, the IDE's log in the heading over its steps.
steps() {
  awk "/Building ‘.*’ from solution/ { split(\$0, a, /‘|’/); project = a[2] }
       /^  [A-Z][a-z]*ing '[^']*'\$/ { sub(/^  /, \"\"); print \$0 \" from project '\" project \"'\" }
       /^  [A-Z][a-z]*ing '[^']*' from project / { sub(/^  /, \"\"); sub(/ in configuration .*/, \"\"); print }" "$1"
}
steps "$work/ide.out" >"$work/ide.steps"
steps "$work/projmake.out" >"$work/projmake.steps"
grep -qx "Archiving 'Delay.kxa' from project 'Delay'" "$work/ide.steps" || fail "the IDE archived no Delay library"
grep -qx "Linking 'Blink.kxx' from project 'Blink'" "$work/ide.steps" || fail "the IDE linked no Blink program"
diff "$work/ide.steps" "$work/projmake.steps" >"$work/steps.err" || fail "the IDE and projmake built different steps"
IFS='|'
for output in $outputs; do
  cmp "$work/made/$output" "$work/ide/$output" || fail "$output differs from projmake's"
done
IFS=$old_ifs

# The explorer shows the projects the templates made with the files projmake translated in them.
python3 - "$(grep '^\$ide_project_explorer.rowsText=' "$work/ide.out" | sed 's/^[^=]*=//')" "$work/projmake.steps" \
  >"$work/explorer.err" <<'PY' || fail "the explorer shows other projects than projmake builds: $(cat "$work/explorer.err")"
import re
import sys
shown, project = [], None
for row in sys.argv[1].split('|'):
    named = re.fullmatch(r'  Project ‘(.*)’', row)
    if named:
        project = named.group(1)
    elif re.fullmatch(r'    [^ ].*', row) and project:
        shown.append('%s/%s' % (project, row.strip()))
built = []
for line in open(sys.argv[2]):
    step = re.fullmatch(r"(?:Assembling|Compiling) '(.*)' from project '(.*)'\n?", line)
    if step:
        built.append('%s/%s' % (step.group(2), step.group(1)))
if sorted(shown) != sorted(built) or not built:
    print('explorer %s, projmake %s' % (sorted(shown), sorted(built)))
    sys.exit(1)
PY

# tgtrun opens the same solution too: Blink, built from its template, stops in the library's
# delay loop on the simulator, and its start is the bottom of FLASH.
echo 'Debug.print("start")' | (cd "$work/ide" && TARVEX_ROOT_USER_DIR="$work/home-cli" timeout 60 "$bin/tgtrun" -quiet \
  -templatesfile "$templates" -target sim -solution templated.kxp -project Blink -config Debug -debug -break delay \
  >"$work/tgtrun.out" 2>"$work/tgtrun.err") || [ $? -eq 1 ] || fail "tgtrun ended with $?"
grep -q "SUB.W *#1, R15" "$work/tgtrun.out" || fail "tgtrun did not stop in delay"
grep -qx "0xf800" "$work/tgtrun.out" || fail "tgtrun does not find Blink's start"
echo ok

#!/bin/sh
# Build exclusion from the explorer in kestrum, on a copy of examples/blinklib with a second
# source file in the program: "Exclude From Build" from the file row's menu (Shift+F10) leaves
# the file out of the next build's echoed command lines while the other file stays; the same
# toggle again brings it back into the next build.
# Usage: explorer-exclusion.sh <bin directory> <source directory>
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/testing/step-runs.sh"
cp -r "$source/examples/blinklib" "$work/"
printf '; A second routine of the program.\n        .PUBLIC spare\n        .CODE\nspare:  RET\n' >"$work/blinklib/blink/spare.s"
sed -i 's|<file file_name="main.s" />|<file file_name="main.s" />\n    <file file_name="spare.s" />|' "$work/blinklib/blinklib.kxp"
grep -q spare.s "$work/blinklib/blinklib.kxp" || fail "the fixture has no spare.s"

tree='$ide_project_explorer'
# The toggle follows Compile and Export in a source file's menu (the keys pass over the section
# titles).
# An excluded file has no Compile, so its menu starts with the File title and the toggle.
toggle_steps() {
  cat <<STEPS
select ProjectListView spare.s
focus ProjectListView
modal Shift+F10
wait 300
STEPS
  for i in $(seq "$1"); do echo "key Down"; done
  cat <<STEPS
key Return
wait 300
STEPS
}
{
  cat <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
STEPS
  toggle_steps 3
  cat <<STEPS
key Alt+F7
wait 500
until 120000 #Build_Log treeText Build complete
wait 300
print #Build_Log treeText
STEPS
  toggle_steps 1
  cat <<STEPS
key Alt+F7
wait 500
until 120000 #Build_Log treeText Build complete
wait 300
print #Build_Log treeText
close
STEPS
} >"$work/exclusion.steps"

TARVEX_GUI_STEPS="$work/exclusion.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Build/Show Command Lines=Yes" -set-setting "Environment/Build/Save Project File On Build=Yes" \
  -set-setting "Environment/Build/Find Error After Build=No" \
  "$work/blinklib/blinklib.kxp" >"$work/exclusion.out" 2>"$work/exclusion.err" || fail "kestrum ended with $?"
grep -q "^step: " "$work/exclusion.err" && fail "a step failed"

# Each printed log is the whole log of one build; the command lines are its indented lines.
python3 - "$work/exclusion.out" <<'PY' || fail "the command lines do not follow the exclusion"
import sys
logs = []
current = None
for line in open(sys.argv[1], encoding='utf-8'):
    line = line.rstrip('\n')
    if line.startswith('#Build_Log.treeText='):
        current = [line[len('#Build_Log.treeText='):]]
        logs.append(current)
    elif current is not None and line.startswith('  '):
        current.append(line)
    elif current is not None and not line.startswith('  '):
        current.append(line)
if len(logs) != 2:
    sys.exit('two build logs expected, got %d' % len(logs))
def commands(log):
    return [l for l in log if '/bin/has ' in l or '/bin/mclink ' in l or '/bin/mccomp ' in l]
excluded, included = commands(logs[0]), commands(logs[1])
if not excluded or not included:
    sys.exit('no echoed command lines')
if any('spare.s' in l for l in excluded):
    sys.exit('spare.s is assembled while excluded:\n' + '\n'.join(excluded))
if not any('spare.s' in l and '/bin/has ' in l for l in included):
    sys.exit('spare.s is not assembled once included again:\n' + '\n'.join(included))
if not any('main.s' in l for l in excluded):
    sys.exit('main.s left the build as well')
PY
echo ok

#!/bin/sh
# The configuration flow in the IDE on a copy of HelloC whose main.c has a setting of its own
# in "Debug": the optimisation row of "Debug" is changed in the Properties window; the toolbar
# box's "<Edit Build Configurations...>" opens "Build Configurations", which adds the private
# "Shared", checks it under "Debug" and renames "Debug" to "Check"; the saved solution file then
# names no "Debug" at any level, "Check" inherits "Shared" and keeps the project's and the file's
# settings, and Build Solution in "Check" and projmake -config Check both compile with them. On
# a copy of BlinkLib Project > Project Dependencies of Blink shows Delay checked, and Delay's
# shows Blink disabled as a cycle. On the way the Properties window follows the editor's file.
# Usage: configuration-flow.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

cp -r "$source/examples/helloc" "$work/ide"
# A file-level setting under "Debug", which the rename must take along.
sed -i 's|<file file_name="main.c" />|<file file_name="main.c">\n      <configuration Name="Debug" c_preprocessor_definitions="FLOW_FILE" />\n    </file>|' \
  "$work/ide/helloc.kxp"
grep -q FLOW_FILE "$work/ide/helloc.kxp" || fail "the copy has no file-level setting"
cat >"$work/flow.steps" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
print @main buildConfiguration
call symbol-browser-filter:flat setFocus
type optimization strategy
wait 200
click edit-toolbutton:flat
until 30000 choice-list visible true
wait 200
key Down
key Return
wait 300
# The toolbar box's last item opens the dialog.
click build-configuration-combo:flat
wait 300
key End
wait 100
modal Return
until 5000 ConfigurationEditor visible true
print ConfigurationEditor windowTitle
wait 300
focus configurations-list
call ConfigurationEditor createPrivateConfiguration
wait 200
type Shared
key Return
wait 300
select configurations-list Debug/Shared
key Space
wait 100
select configurations-list Debug
call ConfigurationEditor renameConfiguration
wait 200
key Ctrl+A
type Check
key Return
wait 300
rows configurations-list
select configurations-list Check
key Right
wait 200
${shots:+shot kestrum-configurations ConfigurationEditor}
focus configurations-list
key Return
wait 500
print build-configuration-combo:flat currentText
print properties-window-configuration-combo:flat currentText
focus @main
key Alt+F7
until 120000 #Build_Log treeText Build complete
print #Build_Log treeText
close
STEPS
TARVEX_GUI_STEPS="$work/flow.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 300 "$bin/kestrum" -disable-launcher -set-setting "Environment/Build/Show Command Lines=Yes" \
  -set-setting "Environment/Build/Save Project File On Build=Yes" \
  -set-setting "Environment/Properties Windows/Public Setting Check=No" \
  -set-setting "Environment/Build/Find Error After Build=No" "$work/ide/helloc.kxp" \
  >"$work/flow.out" 2>"$work/flow.err" || fail "kestrum ended with $?"
grep -qxF "@main.buildConfiguration=Debug" "$work/flow.out" || fail "the IDE does not start in Debug"
grep -qxF "ConfigurationEditor.windowTitle=Build Configurations" "$work/flow.out" \
  || fail "the box's <Edit Build Configurations...> did not open Build Configurations"
grep -qxF "configurations-list.row=Private Configurations/Shared" "$work/flow.out" \
  || fail "the dialog does not list the new private configuration"
grep -qxF "configurations-list.row=Public Configurations/Check/Shared [x]" "$work/flow.out" \
  || fail "Shared is not checked under the renamed configuration"
grep -qxF "configurations-list.row=Public Configurations/Check/Common [x] (disabled)" "$work/flow.out" \
  || fail "Common is not shown checked and disabled"
grep -q "^configurations-list.row=.*Debug" "$work/flow.out" && fail "the dialog still lists Debug"
grep -qxF "build-configuration-combo:flat.currentText=Check" "$work/flow.out" \
  || fail "the toolbar's box does not follow the rename"
grep -q "^Build complete" "$work/flow.out" || fail "the build did not complete"
grep -qxF "properties-window-configuration-combo:flat.currentText=Check" "$work/flow.out" \
  || fail "the Properties window still shows the renamed configuration"
grep -q "/bin/mccomp .* -O+9 .*main.c" "$work/flow.out" || fail "the IDE's build in Check does not compile with the option"
grep -q "/bin/mccomp .*-DFLOW_FILE.*main.c" "$work/flow.out" || fail "the IDE's build in Check lost the file's setting"

python3 - "$work/ide/helloc.kxp" <<'PY' || fail "the solution file does not hold the renamed configurations"
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
names = [c.get("Name") for c in root.iter("configuration")]
assert "Debug" not in names, names
solution = {c.get("Name"): c for c in root.findall("configuration")}
assert "Shared" in solution and solution["Shared"].get("hidden") == "Yes", solution.keys()
assert "Shared" in (solution["Check"].get("inherited_configurations") or "").split(";"), solution["Check"].attrib
project = {c.get("Name"): c for c in root.find("project").findall("configuration")}
assert project["Check"].get("compiler_optimization_strategy") == "Maximize speed", project["Check"].attrib
assert all("Debug" not in (c.get("inherited_configurations") or "") for c in root.iter("configuration"))
main = [f for f in root.iter("file") if f.get("file_name") == "main.c"][0]
files = {c.get("Name"): c for c in main.findall("configuration")}
assert list(files) == ["Check"], files.keys()
assert files["Check"].get("c_preprocessor_definitions") == "FLOW_FILE", files["Check"].attrib
PY

"$bin/projmake" -show -rebuild -config Check -rootuserdir "$work/home" "$work/ide/helloc.kxp" >"$work/projmake.out" 2>&1 \
  || fail "projmake -show -config Check ended with $?"
grep -q "mccomp .* -O+9 .*main.c" "$work/projmake.out" || fail "projmake does not compile Check with the option"
grep -q "mccomp .*-DFLOW_FILE.*main.c" "$work/projmake.out" || fail "projmake lost the file's setting in Check"
if "$bin/projmake" -show -config Debug -rootuserdir "$work/home" "$work/ide/helloc.kxp" >"$work/debug.out" 2>&1; then
  fail "projmake still builds a Debug configuration"
fi

# The dependency editor on BlinkLib, and the Properties window following the editor's file.
cp -r "$source/examples/blinklib" "$work/blinklib"
cat >"$work/dependencies.steps" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
set @main activeProject Blink
wait 200
print \$ide_properties_window shownTitle
popup Menu-Project
wait 300
modal D
wait 500
print @modal windowTitle
rows check-list
${shots:+shot project-dependencies @modal}
focus check-list
key Escape
wait 300
set @main activeProject Delay
wait 200
print \$ide_properties_window shownTitle
popup Menu-Project
wait 300
modal D
wait 500
rows check-list
focus check-list
key Escape
wait 300
drop @main $work/blinklib/blink/main.s
wait 500
focus \$code-edit
wait 300
${shots:+shot properties-window-file @main}
print \$ide_properties_window shownTitle
STEPS
cat >>"$work/dependencies.steps" <<'STEPS'
close
STEPS
TARVEX_GUI_STEPS="$work/dependencies.steps" TARVEX_ROOT_USER_DIR="$work/home2" \
  timeout 300 "$bin/kestrum" -disable-launcher "$work/blinklib/blinklib.kxp" \
  >"$work/dependencies.out" 2>"$work/dependencies.err" || fail "kestrum (dependencies) ended with $?"
grep -qxF "@modal.windowTitle=Project Dependencies" "$work/dependencies.out" \
  || fail "Project > Project Dependencies did not open the dependency editor"
grep -qxF "check-list.row=Delay [x]" "$work/dependencies.out" || fail "Blink's dependencies do not show Delay checked"
grep -qxF "check-list.row=Blink (would cause cycle) [ ] (disabled)" "$work/dependencies.out" \
  || fail "Delay's dependencies do not show Blink as a cycle"
grep -qxF "\$ide_properties_window.shownTitle=Blink Properties" "$work/dependencies.out" \
  || fail "the Properties window does not follow the active project (Blink)"
grep -qxF "\$ide_properties_window.shownTitle=Delay Properties" "$work/dependencies.out" \
  || fail "the Properties window does not follow the active project (Delay)"
grep -qxF "\$ide_properties_window.shownTitle=main.s Properties" "$work/dependencies.out" \
  || fail "the Properties window does not follow the editor's file"
echo "configuration flow: rename, build in Check and projmake agree; dependencies shown with the cycle"

#!/bin/sh
# The Properties window on a copy of HelloC: it shows the active project's settings in the
# active configuration ("Debug"); the Optimization Strategy row, changed in place through its
# drop-down, goes into the project's "Debug" settings of the saved solution file, into the
# compiler command line of the IDE's next build and into projmake's.
# Usage: properties-window.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

cp -r "$source/examples/helloc" "$work/ide"
# The question before a public configuration is changed is the grid's own test; here it is off.
cat >"$work/change.steps" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
print properties-window-property-view visible
print properties-window-configuration-combo:flat currentText
call symbol-browser-filter:flat setFocus
type optimization strategy
wait 200
click edit-toolbutton:flat
until 30000 choice-list visible true
wait 200
key Down
key Return
wait 300
print properties-window-configuration-combo:flat currentText
wait 8000
${shots:+shot properties-window-helloc \$ide_properties_window}
key Alt+F7
until 120000 #Build_Log treeText Build complete
print #Build_Log treeText
close
STEPS
# The change is in the file while the IDE still runs, before any build or save: projmake
# run meanwhile compiles with it.
TARVEX_GUI_STEPS="$work/change.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 300 "$bin/kestrum" -disable-launcher -set-setting "Environment/Build/Show Command Lines=Yes" \
  -set-setting "Environment/Build/Save Project File On Build=Yes" \
  -set-setting "Environment/Properties Windows/Public Setting Check=No" \
  -set-setting "Environment/Build/Find Error After Build=No" "$work/ide/helloc.kxp" \
  >"$work/change.out" 2>"$work/change.err" &
ide=$!
early=no
for _ in $(seq 1 600); do
  kill -0 "$ide" 2>/dev/null || break
  if [ "$(grep -c 'properties-window-configuration-combo:flat.currentText=Debug' "$work/change.out" 2>/dev/null)" = 2 ]; then
    "$bin/projmake" -show -rebuild -config Debug -rootuserdir "$work/home" "$work/ide/helloc.kxp" \
      >"$work/meanwhile.out" 2>&1 || true
    grep -q "mccomp .* -O+9 .*main.c" "$work/meanwhile.out" && early=yes
    break
  fi
  sleep 0.1
done
wait "$ide" || fail "kestrum ended with $?"
[ "$early" = yes ] || fail "the changed property is not in the solution file while the IDE runs (projmake meanwhile does not see it)"
grep -qxF "properties-window-property-view.visible=true" "$work/change.out" || fail "the Properties window is not shown"
grep -qxF "properties-window-configuration-combo:flat.currentText=Debug" "$work/change.out" \
  || fail "the Properties window does not show the active configuration"
grep -q "^Build complete" "$work/change.out" || fail "the build did not complete"
grep -q "/bin/mccomp .* -O+9 .*main.c" "$work/change.out" || fail "the IDE's build does not compile with the changed option"

python3 - "$work/ide/helloc.kxp" <<'PY' || fail "the solution file does not hold the change in the project's Debug settings"
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
project = root.find("project")
debug = [c for c in project.findall("configuration") if c.get("Name") == "Debug"]
assert len(debug) == 1, "no Debug settings in the project"
assert debug[0].get("compiler_optimization_strategy") == "Maximize speed", debug[0].attrib
assert all(c.get("compiler_optimization_strategy") is None for c in root.findall("configuration"))
PY

"$bin/projmake" -show -rebuild -config Debug -rootuserdir "$work/home" "$work/ide/helloc.kxp" >"$work/projmake.out" 2>&1 \
  || fail "projmake -show ended with $?"
grep -q "mccomp .* -O+9 .*main.c" "$work/projmake.out" || fail "projmake does not compile with the changed option"
"$bin/projmake" -show -rebuild -config Release -rootuserdir "$work/home" "$work/ide/helloc.kxp" >"$work/release.out" 2>&1 \
  || fail "projmake -show (Release) ended with $?"
grep -q "mccomp .* -O-9 .*main.c" "$work/release.out" || fail "the change reached the Release configuration"
echo "properties window: the change is in the file, the IDE's build and projmake's"

#!/bin/sh
# The path field of a file property's editor in kestrum, on a copy of HelloC: the Memory Map File
# row of the Properties window opens its editor with the stored "$(ProjectDir)/memory.xml" as it
# stands; a folder of device maps typed into it lists its maps in name order, in the typed case
# only; Tab takes the one MSP430G2553 map and Return accepts the dialog; the saved solution holds
# the path as typed in the project's "Debug" settings and the IDE's build links with that map.
# Usage: file-selector.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

cp -r "$source/examples/helloc" "$work/ide"
mkdir "$work/ide/maps" "$work/ide/maps/Older"
cp "$(dirname "$bin")"/targets/msp430/*.xml "$work/ide/maps/"
maps="$work/ide/maps"
cat >"$work/select.steps" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
call symbol-browser-filter:flat setFocus
type memory map file
wait 200
later click edit-toolbutton:flat
wait 800
print @focus text
key Ctrl+A
type $maps/
wait 300
print file-selector-completions count
key Ctrl+A
type $maps/msp
wait 300
print file-selector-completions visible
key Ctrl+A
type $maps/MSP430F
wait 500
print file-selector-completions count
${shots:+shot file-selector  @screen}
key Ctrl+A
type $maps/MSP430G
wait 300
print file-selector-completions count
key Tab
print @focus text
key Return
wait 500
# Offscreen nothing makes the main window active again once the dialog is gone: a click would.
focus \$ide_project_explorer
key Alt+F7
until 120000 #Build_Log treeText Build complete
print #Build_Log treeText
close
STEPS
TARVEX_GUI_STEPS="$work/select.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 300 "$bin/kestrum" -disable-launcher -set-setting "Environment/Build/Show Command Lines=Yes" \
  -set-setting "Environment/Build/Save Project File On Build=Yes" \
  -set-setting "Environment/Properties Windows/Public Setting Check=No" \
  -set-setting "Environment/Build/Find Error After Build=No" "$work/ide/helloc.kxp" \
  >"$work/select.out" 2>"$work/select.err" || fail "kestrum ended with $?"

printed() { grep "^$1=" "$work/select.out" | sed -n "${2}p" | sed 's/^[^=]*=//'; }
[ "$(printed @focus.text 1)" = '$(ProjectDir)/memory.xml' ] \
  || fail "the editor does not show the stored value as it stands: '$(printed @focus.text 1)'"
# Nine maps and the folder Older.
[ "$(printed file-selector-completions.count 1)" = 10 ] || fail "the maps folder lists $(printed file-selector-completions.count 1) entries"
[ "$(printed file-selector-completions.visible 1)" = false ] || fail "a name in another case is completed"
[ "$(printed file-selector-completions.count 2)" = 8 ] || fail "MSP430F lists $(printed file-selector-completions.count 2) maps"
[ "$(printed file-selector-completions.count 3)" = 1 ] || fail "MSP430G lists $(printed file-selector-completions.count 3) maps"
[ "$(printed @focus.text 2)" = "$maps/MSP430G2553.xml" ] || fail "Tab took '$(printed @focus.text 2)'"
grep -q "^Build complete" "$work/select.out" || fail "the build did not complete"
# The MSP430G2553's RAM is 0x200-0x3FF, HelloC's own map gives 0x200-0x9FF.
grep -q "/bin/mclink .*-TUDATA0,IDATA0=200-3ff" "$work/select.out" || fail "the build does not link with the chosen map"

python3 - "$work/ide/helloc.kxp" "$maps/MSP430G2553.xml" <<'PY' || fail "the solution file does not hold the chosen map in the project's Debug settings"
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
project = root.find("project")
settings = {c.get("Name"): c for c in project.findall("configuration")}
assert settings["Debug"].get("linker_memory_map_file") == sys.argv[2], settings["Debug"].attrib
assert settings["Common"].get("linker_memory_map_file") == "$(ProjectDir)/memory.xml", settings["Common"].attrib
PY
echo "file selector: the typed map is stored as typed and the build links with it"

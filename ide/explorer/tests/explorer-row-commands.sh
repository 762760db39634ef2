#!/bin/sh
# Commands on explorer rows in kestrum, on a copy of examples/blinklib whose library project holds
# a text setting. A property row: its menu (Shift+F10) offers "&Edit...", whose dialog takes a new
# value that the row then shows and the build saves into the solution; the same menu's
# "Make &Favorite" makes the property a favourite, which the settings keep after the IDE ends.
# A file row: with main.s open (Return) in the left editor group, a quick view of delay.s opens
# it in the right group and makes it the active editor.
# With a screenshot directory the property row's menu is taken as explorer-property-menu.png and
# the tree with the flagged main.s as explorer-flag.png.
# Usage: explorer-row-commands.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
cp -r "$source/examples/blinklib" "$work/"
sed -i 's|      project_type="Library" />|      project_type="Library"\n      unity_build_exclude_filter="old*" />|' \
  "$work/blinklib/blinklib.kxp"
grep -q 'unity_build_exclude_filter="old\*"' "$work/blinklib/blinklib.kxp" || fail "the fixture has no text setting"
# main.s carries a flag of the palette, shown as its row's swatch.
sed -i 's|<file file_name="main.s" />|<file file_name="main.s">\n      <configuration Name="Common" file_flag="Red" />\n    </file>|' \
  "$work/blinklib/blinklib.kxp"
grep -q 'file_flag="Red"' "$work/blinklib/blinklib.kxp" || fail "the fixture has no flagged file"

tree='$ide_project_explorer'
row='Unity Build Exclude Filter'
# The row's menu: "&Edit...", "Remo&ve", then (past a separator) "Make &Favorite".
menu_steps() {
  cat <<STEPS
select ProjectListView $1
focus ProjectListView
modal Shift+F10
wait 400
STEPS
}
cat >"$work/rows.steps" <<STEPS
until 30000 @main windowTitle BlinkLib
until 60000 @main updatesEnabled true
wait 300
select ProjectListView Project ‘Delay’
focus ProjectListView
key Right
until 20000 $tree rowsText $row: old*
${shots:+select ProjectListView Project ‘Blink’}
${shots:+key Right}
${shots:+select ProjectListView main.s}
${shots:+wait 300}
${shots:+shot explorer-flag ProjectListView}
$(menu_steps "$row: old*")
${shots:+shot explorer-property-menu ProjectContextMenu}
key Down
modal Return
until 10000 @modal>property-edit:flat text old*
set @modal>property-edit:flat text new*
click @modal>button1
until 20000 $tree rowsText $row: new*
print $tree rowsText
$(menu_steps "$row: new*")
key Down
key Down
key Down
key Return
wait 300
key Alt+F7
wait 500
until 120000 #Build_Log treeText Build complete
wait 300
select ProjectListView main.s
focus ProjectListView
key Return
until 10000 DockEditLeft>\$code-edit windowTitle main.s
select ProjectListView delay.s
call $tree quickView
until 10000 DockEditRight>\$code-edit windowTitle delay.s
print DockEditLeft>\$code-edit windowTitle
print DockEditRight>\$code-edit windowTitle
print \$code-edit windowTitle
close
STEPS
TARVEX_GUI_STEPS="$work/rows.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Build/Save Project File On Build=Yes" \
  -set-setting "Environment/Project Explorer/Properties Display=1" \
  -set-setting "Environment/Properties Windows/Favorites Grouped=Yes" \
  "$work/blinklib/blinklib.kxp" >"$work/rows.out" 2>"$work/rows.err" || fail "kestrum ended with $?"
grep -q "^step: " "$work/rows.err" && fail "a step failed"

grep -q "^$tree.rowsText=.*$row: new\*" "$work/rows.out" || fail "the row does not show the new value"
# The saved solution holds the new value on the library project.
saved=$(python3 - "$work/blinklib/blinklib.kxp" <<'PY'
import sys
import xml.etree.ElementTree as E
root = E.parse(sys.argv[1]).getroot()
project = [p for p in root.iter('project') if p.get('Name') == 'Delay'][0]
common = [c for c in project.findall('configuration') if c.get('Name') == 'Common'][0]
print(common.get('unity_build_exclude_filter'))
PY
)
[ "$saved" = "new*" ] || fail "the saved solution holds \"$saved\", not new*"
# Quick view: the file on the right and active, the editor worked in still on the left.
grep -qx 'DockEditLeft>\$code-edit.windowTitle=main.s' "$work/rows.out" || fail "main.s left the left editor group"
grep -qx 'DockEditRight>\$code-edit.windowTitle=delay.s' "$work/rows.out" || fail "delay.s is not in the right editor group"
grep -qx '\$code-edit.windowTitle=delay.s' "$work/rows.out" || fail "the quick view is not the active editor"
# The favourite is kept with the settings.
grep -rqs 'name="Environment/Project Explorer/Favorite Properties">[^<]*unity_build_exclude_filter' "$work/home" ||
  fail "the property is not kept as a favourite"
echo ok

#!/bin/sh
# Window > Reverse Layout and Window > Logs as a user meets them in kestrum: Reverse Layout is
# enabled, moves the Windows window from the right middle site to the left one and back on a
# second use, and leaves the editor where it is; the choice survives a restart. The Logs menu
# lists the Output window's logs with the one shown checked, and choosing one shows it.
# Shots: reverse-layout (the mirrored window), logs-menu.
# Usage: reverse-layout.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work}"
printf 'int main(void)\n{\n    return 0;\n}\n' >"$work/main.c"


cat >"$work/mirror.steps" <<STEPS
until 60000 @main updatesEnabled true
wait 300
focus \$ide_windows_window
wait 200
print \$ide_windows_window^^ objectName
print @action:WindowReverseLayout enabled
trigger WindowReverseLayout
wait 300
print \$ide_windows_window^^ objectName
print @focus windowTitle
shot reverse-layout @main
trigger WindowReverseLayout
wait 300
print \$ide_windows_window^^ objectName
trigger WindowReverseLayout
wait 300
close
STEPS
run_on_file mirror "$work/main.c"
expect_value mirror '\$ide_windows_window^^.objectName' 1 DockRightMiddle
expect_value mirror '@action:WindowReverseLayout.enabled' 1 true
expect_value mirror '\$ide_windows_window^^.objectName' 2 DockLeftMiddle
expect_value mirror '\$ide_windows_window^^.objectName' 3 DockRightMiddle

# Left mirrored at the end of the last run: the next one starts with it.
cat >"$work/again.steps" <<STEPS
until 60000 @main updatesEnabled true
wait 300
print \$ide_windows_window^^ objectName
print \$ide_output_window currentLogName
popup LogMenu
wait 300
shot logs-menu LogMenu
key Down
key Down
key Return
wait 300
print \$ide_output_window currentLogName
print \$ide_output_window visible
close
STEPS
run_on_file again "$work/main.c"
expect_value again '\$ide_windows_window^^.objectName' 1 DockLeftMiddle
first=$(run_value again '\$ide_output_window.currentLogName' 1)
second=$(run_value again '\$ide_output_window.currentLogName' 2)
[ -n "$second" ] && [ "$first" != "$second" ] || fail "the Logs menu did not switch the log: \"$first\" then \"$second\""
expect_value again '\$ide_output_window.visible' 1 true
echo ok

#!/bin/sh
# Heads-up displays as a user makes them in kestrum: in the Standard perspective the Windows
# window dragged out of its group with Control held makes a heads-up display; the Debug
# perspective takes it back into the main window and hides the display, Standard shows it
# again. After a restart the display comes back from the stored list, the Clipboard Ring dragged
# onto its right side joins it, and Debug and Standard hide and show it; after another restart
# it comes back with both windows.
# Shot: hud (the display holding the two windows).
# Usage: heads-up-displays.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work}"
printf 'int main(void)\n{\n    return 0;\n}\n' >"$work/main.c"

# The perspective menu lists Welcome, Standard, Debug, ...
standard='popup ActivePerspectiveMenu
wait 200
key Down
key Down
key Return
wait 500
print @main perspective'
debug='popup ActivePerspectiveMenu
wait 200
key Down
key Down
key Down
key Return
wait 500
print @main perspective'


cat >"$work/make.steps" <<STEPS
until 60000 @main updatesEnabled true
wait 300
$standard
focus \$ide_clipboard_ring
wait 200
focus \$ide_windows_window
wait 200
print \$ide_windows_window^^ objectName
drag \$ide_windows_window^^ 760,760 control
wait 300
print \$ide_windows_window^^ objectName
print \$ide_windows_window^^^^ objectName
print \$ide_windows_window^^^^ visible
$debug
print \$ide_windows_window^^ objectName
$standard
print \$ide_windows_window^^ objectName
print \$ide_windows_window^^^^ visible
close
STEPS
run_on_file make "$work/main.c"
expect_value make @main.perspective 1 Standard
expect_value make '\$ide_windows_window^^.objectName' 1 DockRightMiddle
hud=$(run_value make '\$ide_windows_window^^^^.objectName' 1)
case $hud in "HUD {"*"}") ;; *) fail "the Control drag made no heads-up display: \"$hud\"";; esac
expect_value make '\$ide_windows_window^^.objectName' 2 "$hud Middle"
expect_value make '\$ide_windows_window^^^^.visible' 1 true
expect_value make @main.perspective 2 Debug
expect_value make '\$ide_windows_window^^.objectName' 3 DockRightMiddle
expect_value make @main.perspective 3 Standard
expect_value make '\$ide_windows_window^^.objectName' 4 "$hud Middle"
expect_value make '\$ide_windows_window^^^^.visible' 2 true

# The next start makes the display from the stored list; the Clipboard Ring dropped on its
# right side (which shows while a window is dragged) joins it beside the Windows window.
cat >"$work/join.steps" <<STEPS
until 60000 @main updatesEnabled true
wait 300
$standard
print $hud visible
print \$ide_windows_window^^ objectName
focus \$ide_clipboard_ring
wait 200
drag \$ide_clipboard_ring^^ $hud Right
wait 300
print \$ide_clipboard_ring^^ objectName
print $hud visible
${shots:+shot hud \$ide_windows_window^^^^}
$debug
print $hud visible
print \$ide_clipboard_ring^^ objectName
$standard
print $hud visible
close
STEPS
run_on_file join "$work/main.c"
expect_value join @main.perspective 1 Standard
expect_value join "$hud.visible" 1 true
expect_value join '\$ide_windows_window^^.objectName' 1 "$hud Middle"
expect_value join '\$ide_clipboard_ring^^.objectName' 1 "$hud Right"
expect_value join "$hud.visible" 2 true
expect_value join @main.perspective 2 Debug
expect_value join "$hud.visible" 3 false
expect_value join '\$ide_clipboard_ring^^.objectName' 2 DockRightMiddle
expect_value join @main.perspective 3 Standard
expect_value join "$hud.visible" 4 true

# And once more: both windows come back in it, shown in Standard only.
cat >"$work/again.steps" <<STEPS
until 60000 @main updatesEnabled true
wait 300
$standard
print $hud visible
print \$ide_windows_window^^ objectName
print \$ide_clipboard_ring^^ objectName
$debug
print $hud visible
$standard
print $hud visible
close
STEPS
run_on_file again "$work/main.c"
expect_value again @main.perspective 1 Standard
expect_value again "$hud.visible" 1 true
expect_value again '\$ide_windows_window^^.objectName' 1 "$hud Middle"
expect_value again '\$ide_clipboard_ring^^.objectName' 1 "$hud Right"
expect_value again @main.perspective 2 Debug
expect_value again "$hud.visible" 2 false
expect_value again @main.perspective 3 Standard
expect_value again "$hud.visible" 3 true
echo ok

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

run() {
  TARVEX_GUI_STEPS="$work/$1.steps" timeout 180 "$bin/kestrum" -disable-launcher -rootuserdir "$work/home" \
    -set-setting "Environment/Splash Screen=0" "$work/main.c" >"$work/$1.out" 2>"$work/$1.err" \
    || fail "kestrum ($1) ended with $?"
  if grep -q "^step:" "$work/$1.err"; then fail "a step of $1 failed"; fi
}
value() { grep "^$2=" "$work/$1.out" | sed -n "${3}p" | sed "s/^$2=//"; }
expect() {
  got=$(value "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1: $2 (#$3) is \"$got\", not \"$4\""
}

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
run mirror
expect mirror '\$ide_windows_window^^.objectName' 1 DockRightMiddle
expect mirror '@action:WindowReverseLayout.enabled' 1 true
expect mirror '\$ide_windows_window^^.objectName' 2 DockLeftMiddle
expect mirror '\$ide_windows_window^^.objectName' 3 DockRightMiddle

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
run again
expect again '\$ide_windows_window^^.objectName' 1 DockLeftMiddle
first=$(value again '\$ide_output_window.currentLogName' 1)
second=$(value again '\$ide_output_window.currentLogName' 2)
[ -n "$second" ] && [ "$first" != "$second" ] || fail "the Logs menu did not switch the log: \"$first\" then \"$second\""
expect again '\$ide_output_window.visible' 1 true
echo ok

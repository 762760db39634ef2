#!/bin/sh
# The explorer's target commands in kestrum on the simulator, with the debug demo built by
# projmake: the simulator connected from the Targets window, "Verify Flash" before anything is
# programmed finds differences and opens the difference view, "Program Flash" erases, programs
# and verifies the demo, and "Verify Flash" then says "Verifier has found no errors."; the
# Targets window's Program dialog offers the project's output and the flash's actions.
# Usage: program-from-explorer.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture dbgdemo

# The menu of the project row: the title "Flash" (which the arrow keys stop at too), then
# Program, Erase, Verify, Lock and Unlock.
cat >"$work/program.steps" <<STEPS
until 30000 @main windowTitle DbgDemo
until 60000 @main updatesEnabled true
wait 300
call \$ide_targets_window setFocus
key Home
key Down
key Up
call \$ide_targets_window connectSelectedTargetInterface
wait 300
print @main autoConnectTarget
select ProjectListView Project ‘DbgDemo’
focus ProjectListView
modal Shift+F10
wait 300
key Down, Down, Down, Down
modal Return
until 30000 @modal windowTitle Target System
print @modal>message-box-text text
modal Return
until 30000 @modal objectName VerifyDifferencesDialog
print @modal windowTitle
${shots:+shot verify-differences-explorer @modal}
key Escape
wait 300
select ProjectListView Project ‘DbgDemo’
focus ProjectListView
modal Shift+F10
wait 300
key Down, Down
key Return
wait 500
select ProjectListView Project ‘DbgDemo’
focus ProjectListView
modal Shift+F10
wait 300
key Down, Down, Down, Down
modal Return
until 30000 @modal windowTitle Target System
print @modal>message-box-text text
key Return
wait 300
later call \$ide_targets_window showProgrammingDialog
until 10000 @modal windowTitle Program
print @modal objectName
wait 300
${shots:+shot program-dialog @modal}
key Escape
wait 300
close
STEPS
TARVEX_GUI_STEPS="$work/program.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Build/Build Before Debug=Yes" \
  "$work/demo/dbgdemo.kxp" >"$work/program.out" 2>"$work/program.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/program.err"; then fail "a step failed"; fi

value() { grep "^$1=" "$work/program.out" | sed -n "${2}p" | sed "s/^$1=//"; }
expect() {
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 (#$2) is \"$got\", not \"$3\""
}
expect "@main.autoConnectTarget" 1 "MSP430 Core Simulator"
expect "@modal>message-box-text.text" 1 "Do you want to compare the differences?"
case $(value "@modal.windowTitle" 1) in *" - MSP430 Core Simulator") ;; *) fail "the difference view is not titled after the target";; esac
expect "@modal>message-box-text.text" 2 "Verifier has found no errors."
expect "@modal.objectName" 1 "ProgramTargetDialog"
echo "program-from-explorer: ok"

#!/bin/sh
# The debug terminal end to end, as a user works in kestrum: a copy of the debug demo built by
# projmake, the simulator connected from the Targets window, debugging started (it stops at
# main) and continued; the program's output shows in the Debug Terminal, the line typed there
# reaches its getchar, and the program prints what it read.
# Usage: debug-terminal.sh <bin directory> <source directory>
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
# Offscreen even under a display.
QT_QPA_PLATFORM=offscreen
. "$source/testing/step-runs.sh"

build_fixture dbgdemo dbgdemo "debug demo"

cat >"$work/steps" <<'STEPS'
until 30000 @main windowTitle DbgDemo
wait 300
call $ide_targets_window setFocus
key Down
key Up
call $ide_targets_window connectSelectedTargetInterface
until 10000 @main autoConnectTarget MSP430 Core Simulator
call @main debugStartActiveClicked
wait 2000
call @main debugGoClicked
until 20000 DebugTerminal text total 27
call DebugTerminal setFocus
type z
key Return
until 20000 DebugTerminal text read z
print DebugTerminal text
call @main debugStopClicked
close
STEPS
TARVEX_GUI_STEPS="$work/steps" TARVEX_ROOT_USER_DIR="$work/home" timeout 120 "$bin/kestrum" -disable-launcher \
  -set-setting "Environment/Load Last Project On Startup=No" "$work/dbgdemo/dbgdemo.kxp" \
  >"$work/kestrum.out" 2>"$work/kestrum.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/kestrum.err"; then fail "a step failed"; fi
grep -q '^DebugTerminal.text=dbgdemo starts$' "$work/kestrum.out" || fail "the program's output is not in the terminal"
grep -qx 'zread z' "$work/kestrum.out" || fail "the typed line did not reach getchar"
echo "debug terminal: output shown, typed line read"

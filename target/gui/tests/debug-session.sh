#!/bin/sh
# A debug session as a user runs it, on the simulator with the debug demo built by projmake:
# the simulator connected from the Targets window, F5 stops at main, F9 on the first line of
# leaf() and F8 stop there, F10 steps over and F11 into, Shift+F11 steps out, and Shift+F5
# ends the session.
# Usage: debug-session.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture dbgdemo
line=$(grep -n "leaf: first line" "$work/demo/main.c" | cut -d: -f1)

cat >"$work/session.steps" <<STEPS
$(open_and_connect DbgDemo)
print @main autoConnectTarget
${shots:+shot targets-connected \$ide_targets_window}
key F5
until 30000 @main debugState 3
print @main stopLocation
until 30000 \$code-edit visible true
focus \$code-edit
key Ctrl+Home
$(downs "$line")
key F9
until 30000 \$ide_breakpoint_window rowsText main.c, line $line [2]
print \$ide_breakpoint_window rowsText
key F8
until 30000 @main stopLocation _leaf main.c:$line
until 30000 @main debugState 3
print @main stopLocation
${shots:+wait 300}
${shots:+shot debug-session-msp430}
key F10
wait 300
until 30000 @main debugState 3
print @main stopLocation
key Shift+F11
wait 300
until 30000 @main debugState 3
print @main stopLocation
key F11
wait 300
until 30000 @main debugState 3
print @main stopLocation
key Shift+F5
wait 500
print @main debugState
print @main perspective
close
STEPS
TARVEX_GUI_STEPS="$work/session.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  "$work/demo/dbgdemo.kxp" >"$work/session.out" 2>"$work/session.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/session.err"; then fail "a step failed"; fi

value() { grep "^$1=" "$work/session.out" | sed -n "${2}p" | sed "s/^$1=//"; }
expect() {
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 (#$2) is \"$got\", not \"$3\""
}
expect "@main.autoConnectTarget" 1 "MSP430 Core Simulator"
case $(value @main.stopLocation 1) in "_main main.c:"*) ;; *) fail "F5 did not stop in main";; esac
expect "\$ide_breakpoint_window.rowsText" 1 "Breakpoints: main.c, line $line [2]"
expect "@main.stopLocation" 2 "_leaf main.c:$line"
expect "@main.stopLocation" 3 "_leaf main.c:$((line + 1))"
case $(value @main.stopLocation 4) in _middle*) ;; *) fail "step out did not return to middle";; esac
case $(value @main.stopLocation 5) in "_middle main.c:"*) ;; *) fail "step into from middle left middle";; esac
expect "@main.debugState" 1 "0"
expect "@main.perspective" 1 "Standard"
echo "debug-session: ok"

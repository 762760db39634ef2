#!/bin/sh
# The serial terminal and the calculator pad in kestrum, as a user works them: the Terminal
# Emulator's Port set in its Properties dialog to one side of a pseudo-terminal pair whose other
# side (serial-device.py) greets in colours and answers lines; connected, the greeting shows,
# and a line typed into the screen reaches the device, whose answer shows too. The Calcpad
# computes "1 2 +" to 3. A second run connects the simulator target while the terminal shares
# its line. With a screenshot directory: serial-terminal (connected, coloured text,
# the Send Control popup open), calcpad (stack in hexadecimal) and calcpad-binary.
# Usage: serial-terminal-calcpad.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

python3 "$source/ide/windows/tests/serial-device.py" "$work/port" "$work/device.log" 150 &
device=$!
trap 'kill $device 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -f "$work/port" ] && break; sleep 0.1; done
[ -f "$work/port" ] || fail "the device made no pseudo-terminal"
port=$(cat "$work/port")

# The Properties grid lists its rows by name; Port is the eighth.
if [ -n "$shots" ]; then keep_shots='s|^#shot|shot|'; else keep_shots='/^#shot/d'; fi
sed "s|@PORT@|$port|; $keep_shots" >"$work/steps" <<'STEPS'
until 30000 @main updatesEnabled true
wait 300
focus $ide_terminal_emulator_window
wait 200
later call $ide_terminal_emulator_window properties
until 10000 terminal-emulator-properties visible true
wait 300
focus edit-toolbutton:flat^
key Down
key Down
key Down
key Down
key Down
key Down
key Down
wait 300
later click edit-toolbutton:flat
until 10000 enumeration-combo:flat visible true
set enumeration-combo:flat currentText @PORT@
call @modal accept
wait 300
call terminal-emulator-properties accept
wait 300
print ToolButton-TerminalEmulatorConnect toolTip
click ToolButton-TerminalEmulatorConnect
until 20000 terminal-emulator-screen text device ready
focus terminal-emulator-screen
type ping
key Return
until 20000 terminal-emulator-screen text pong: ping
print terminal-emulator-screen text
popup TerminalEmulatorSendMenu
wait 400
#shot serial-terminal  @screen
key Escape
wait 200
focus $ide_calcpad_window
wait 200
type 1 2 +
key Return
until 10000 calcpad-display text 3
print calcpad-display text
type $ff #100 dup +
key Return
until 10000 calcpad-display text c8
wait 300
#shot calcpad $ide_calcpad_window
type :bin
key Return
wait 300
#shot calcpad-binary $ide_calcpad_window
print calcpad-display text
close
STEPS
TARVEX_GUI_STEPS="$work/steps" TARVEX_ROOT_USER_DIR="$work/home" timeout 150 "$bin/kestrum" -disable-launcher \
  >"$work/kestrum.out" 2>"$work/kestrum.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/kestrum.err"; then fail "a step failed"; fi
grep -qxF "ToolButton-TerminalEmulatorConnect.toolTip=Connect $port (9600,N,8,1)" "$work/kestrum.out" \
  || fail "the Connect command does not name the port set in Properties"
grep -q "^terminal-emulator-screen.text=device ready on $port" "$work/kestrum.out" || fail "the device's greeting is not on the screen"
grep -qx "pong: ping" "$work/kestrum.out" || fail "the device's answer is not on the screen"
grep -q "ping" "$work/device.log" || fail "the typed line did not reach the device"
grep -qxF "calcpad-display.text=3" "$work/kestrum.out" || fail "Calcpad did not compute 1 2 + to 3"
grep -qxF "11001000" "$work/kestrum.out" || fail "Calcpad's binary display is not the stack's"
settings=$(find "$work/home" -name settings.xml -path "*v3*" | head -n 1)
[ -n "$settings" ] || fail "no settings.xml written"
python3 - "$settings" "$port" <<'PY' || fail "the settings file does not hold the port and the Calcpad's history"
import sys
import xml.etree.ElementTree as ET
values = {s.get("name"): (s.text or "") for s in ET.parse(sys.argv[1]).getroot().iter("setting")}
assert values.get("Terminal Emulator/Communications/Port") == sys.argv[2], values.get("Terminal Emulator/Communications/Port")
assert "1 2 +" in values.get("Environment/Calcpad/Console History", ""), values.get("Environment/Calcpad/Console History")
PY

# A board whose adapter shares the line: with "Port Used By Target Interface" the terminal gives
# the port up while the simulator target is connected from the Targets window, and takes it back
# when the target is disconnected.
mkdir "$work/dbgdemo"
cp "$source/testing/fixtures/dbgdemo"/* "$work/dbgdemo/"
cat >"$work/coupling.steps" <<'STEPS'
until 30000 @main windowTitle DbgDemo
wait 300
focus $ide_terminal_emulator_window
click ToolButton-TerminalEmulatorConnect
until 10000 ToolButton-TerminalEmulatorDisconnect enabled true
print ToolButton-TerminalEmulatorDisconnect enabled
call $ide_targets_window setFocus
key Down
key Up
call $ide_targets_window connectSelectedTargetInterface
until 10000 @main autoConnectTarget MSP430 Core Simulator
until 10000 ToolButton-TerminalEmulatorDisconnect enabled false
print ToolButton-TerminalEmulatorDisconnect enabled
call $ide_targets_window disconnectConnectedTargetInterface
until 10000 ToolButton-TerminalEmulatorDisconnect enabled true
print ToolButton-TerminalEmulatorDisconnect enabled
close
STEPS
TARVEX_GUI_STEPS="$work/coupling.steps" TARVEX_ROOT_USER_DIR="$work/coupling-home" timeout 150 "$bin/kestrum" -disable-launcher \
  -set-setting "Environment/Load Last Project On Startup=No" -set-setting "Terminal Emulator/Communications/Port=$port" \
  -set-setting "Terminal Emulator/Communications/Port Used By Target Interface=Yes" "$work/dbgdemo/dbgdemo.kxp" \
  >"$work/coupling.out" 2>"$work/coupling.err" || fail "kestrum ended with $? in the coupling run"
if grep -q "^step: " "$work/coupling.err"; then fail "a step of the coupling run failed"; fi
[ "$(grep -c '^ToolButton-TerminalEmulatorDisconnect.enabled=' "$work/coupling.out")" = 3 ] \
  && [ "$(grep '^ToolButton-TerminalEmulatorDisconnect.enabled=' "$work/coupling.out" | cut -d= -f2 | tr '\n' ' ')" = "true false true " ] \
  || fail "the terminal did not give the port up to the target and take it back"
echo "serial terminal and calcpad: the port set in Properties talks to the device; 1 2 + is 3"

#!/bin/sh
# The memory and registers windows as a user works with them, in kestrum on the simulator with
# the debug demo built by projmake, stopped at the first line of leaf(): Locate Memory on
# global_array in the editor shows the array in Memory 1; a value typed into its first cell
# reaches the program (the immediate window reads it back); F10 over the line that writes
# global_array[1] turns that cell red and no other; Registers 1 lists the CPU group, and the
# timer chosen in its Groups popup comes with its control register's bit fields, a port with
# its registers.
# Usage: memory-registers.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture dbgdemo
leaf=$(grep -n "leaf: first line" "$work/demo/main.c" | cut -d: -f1)

memory='memory-view-1'
registers='registers-list-1'
cat >"$work/session.steps" <<STEPS
$(open_and_connect DbgDemo)
key F5
until 30000 @main debugState 3
$(run_to_line "$leaf" _leaf)
print @main stopLocation
$(onto $((leaf + 2)))
call \$code-edit locateMemory
wait 300
print $memory cellsText
focus $memory
key Home
type 2a
wait 300
print $memory cellsText
key F10
wait 300
until 30000 @main debugState 3
key F10
wait 300
until 30000 @main debugState 3
print $memory cellsText
key F10
wait 300
until 30000 @main debugState 3
print @main stopLocation
print $memory cellsText
${shots:+shot memory-registers-kestrum @main}
focus \$ide_immediate_window
type global_array[0]
key Return
wait 300
print \$ide_immediate_window transcript
focus $registers
wait 300
rows $registers
popup register-groups-popup-1
wait 300
click register-groups-popup-1>Timer_A3
wait 300
click register-groups-popup-1>Port1
wait 300
key Escape
wait 300
rows $registers
key Shift+F5
wait 500
print @main debugState
close
STEPS
TARVEX_GUI_STEPS="$work/session.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  "$work/demo/dbgdemo.kxp" >"$work/session.out" 2>"$work/session.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/session.err"; then fail "a step failed"; fi

# The n-th printed value of the property, as the run wrote it.
value() { grep "^$1=" "$work/session.out" | sed -n "${2}p" | sed "s/^$1=//"; }
expect() {
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 (#$2) is \"$got\", not \"$3\""
}
# The rows of the n-th "rows" step: the lines between the prints around it.
rows() { awk -v n="$1" '/^registers-list-1\.row=CPU$/ { k++ } k == n && /^registers-list-1\.row=/ { sub(/^registers-list-1\.row=/, ""); print }' "$work/session.out"; }
expect "@main.stopLocation" 1 "_leaf main.c:$leaf"
# The ten ints of global_array from its address on, in hexadecimal bytes, low byte first.
array=$(value "$memory.cellsText" 1)
case $array in
  *": 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00") ;;
  *) fail "Memory 1 does not show global_array: \"$array\"";;
esac
start=${array%%:*}
# The typed byte is read back from the target and marked as a change of the user's.
expect "$memory.cellsText" 2 "$start: 2A* 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00"
# Two lines that leave the array alone: the mark of the typed byte goes with the first run.
expect "$memory.cellsText" 3 "$start: 2A 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00"
# global_array[1] = sum * 2: its low byte turns red, nothing else.
expect "@main.stopLocation" 2 "_leaf main.c:$((leaf + 3))"
expect "$memory.cellsText" 4 "$start: 2A 00 06* 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00"
case $(value "\$ide_immediate_window.transcript" 1) in
  *">global_array[0] | 0x002a | >"|*">global_array[0] | 42 | >") ;;
  *) fail "the program did not get the typed byte: \"$(value "\$ide_immediate_window.transcript" 1)\"";;
esac
cpu="CPU PC SP SR SR/C SR/Z SR/N SR/GIE SR/CPUOFF SR/OSCOFF SR/SCG0 SR/SCG1 SR/V R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 R14 R15"
listed=$(rows 1 | sed 's|^CPU/||' | tr '\n' ' ' | sed 's/ $//')
[ "$listed" = "$cpu" ] || fail "Registers 1 lists \"$listed\", not the CPU group"
# The timer chosen in the Groups popup comes after the CPU group, its control register with its fields.
rows 2 | grep -qx "Timer_A3/TACTL/TAIE" || fail "Timer_A3 did not come from the Groups popup: $(rows 2 | tr '\n' ' ')"
fields=$(rows 2 | sed -n 's|^Timer_A3/TACTL/||p' | tr '\n' ' ' | sed 's/ $//')
[ "$fields" = "TASSEL ID MC TACLR TAIE TAIFG" ] || fail "TACTL shows \"$fields\""
# A port from the same popup: its registers (the device's map gives them no fields).
ports=$(rows 2 | sed -n 's|^Port1/||p' | tr '\n' ' ' | sed 's/ $//')
[ "$ports" = "P1IN P1OUT P1DIR P1IFG P1IES P1IE P1SEL" ] || fail "Port1 lists \"$ports\""
expect "@main.debugState" 1 "0"
echo "memory-registers: ok"

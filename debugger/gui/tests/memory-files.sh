#!/bin/sh
# Memory ranges to files as a user works with them, in kestrum on the simulator with the debug
# demo stopped at the first line of leaf(): Memory 1 on global_array saved through its menu as
# Intel hex, S-record and raw binary holds the bytes the window shows (objcopy reads the hex and
# S-record files back; the hex file's first record is at the array's address); a byte typed over
# the array comes back to its old value, in the window and in the program, when the binary file
# is loaded from; Export To Binary Editor opens "Binary1.bin" with the displayed bytes.
# Usage: memory-files.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture dbgdemo
leaf=$(grep -n "leaf: first line" "$work/demo/main.c" | cut -d: -f1)

memory='memory-view-1'
cat >"$work/session.steps" <<STEPS
$(open_and_connect DbgDemo)
focus @main
key F5
until 30000 @main debugState 3
$(run_to_line "$leaf" _leaf)
print @main stopLocation
$(onto $((leaf + 2)))
call \$code-edit locateMemory
wait 300
print $memory cellsText
# Save As > Intel Hex File, > Binary File and > Motorola S-Record File, each named in the file dialog.
focus $memory
key Menu
wait 200
key V
wait 200
modal I
wait 500
type $work/range.hex
key Return
wait 300
focus $memory
key Menu
wait 200
key V
wait 200
modal B
wait 500
type $work/range.bin
key Return
wait 300
focus $memory
key Menu
wait 200
key V
wait 200
modal M
wait 500
type $work/range.srec
key Return
wait 300
# A byte typed over the array, then Load From > Binary File puts the saved bytes back.
focus $memory
key Home
type 2a
wait 300
print $memory cellsText
focus $memory
key Menu
wait 200
key Up
key Right
wait 200
modal B
wait 500
type $work/range.bin
key Return
wait 500
print $memory cellsText
focus \$ide_immediate_window
type global_array[0]
key Return
wait 300
print \$ide_immediate_window transcript
focus $memory
key Menu
wait 200
key X
wait 500
print \$ide_binary_edit windowTitle
print \$ide_binary_edit byteCount
${shots:+shot memory-files @main}
focus @main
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
expect "@main.stopLocation" 1 "_leaf main.c:$leaf"
# The ten ints of global_array from its address on, in hexadecimal bytes, low byte first.
shown=$(value "$memory.cellsText" 1)
case $shown in
  *": 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00") ;;
  *) fail "Memory 1 does not show global_array: \"$shown\"";;
esac
start=${shown%%:*}
# The bytes the window showed, as the files must hold them.
printf '%s\n' "${shown#*: }" | tr ' ' '\n' | while read -r byte; do printf "\\$(printf '%03o' "0x$byte")"; done \
  >"$work/shown.bin"
[ -s "$work/range.hex" ] || fail "Save As > Intel Hex File wrote no range.hex"
[ -s "$work/range.bin" ] || fail "Save As > Binary File wrote no range.bin"
objcopy -I ihex -O binary "$work/range.hex" "$work/hex.bin" || fail "objcopy cannot read range.hex: $(cat "$work/range.hex")"
cmp "$work/hex.bin" "$work/shown.bin" || fail "range.hex does not hold the bytes Memory 1 shows"
objcopy -I srec -O binary "$work/range.srec" "$work/srec.bin" || fail "objcopy cannot read range.srec: $(cat "$work/range.srec")"
cmp "$work/srec.bin" "$work/shown.bin" || fail "range.srec does not hold the bytes Memory 1 shows"
cmp "$work/range.bin" "$work/shown.bin" || fail "range.bin does not hold the bytes Memory 1 shows"
# The hex file's data starts at the window's start address (first record's address field).
first=$(head -n 1 "$work/range.hex" | cut -c4-7)
[ "$((0x$first))" -eq "$((0x$start))" ] || fail "range.hex starts at 0x$first, not at 0x$start"
# The typed byte, then the load: the old bytes are back in the window and in the program.
expect "$memory.cellsText" 2 "$start: 2A* 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00"
case $(value "$memory.cellsText" 3) in
  "$start: 00"*" 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00") ;;
  *) fail "Load From did not bring the saved bytes back: \"$(value "$memory.cellsText" 3)\"";;
esac
case $(value "\$ide_immediate_window.transcript" 1) in
  *">global_array[0] | 0x0000 | >"|*">global_array[0] | 0 | >") ;;
  *) fail "the program did not get the loaded byte: \"$(value "\$ide_immediate_window.transcript" 1)\"";;
esac
expect "\$ide_binary_edit.windowTitle" 1 "Binary1.bin"
expect "\$ide_binary_edit.byteCount" 1 "$(wc -c <"$work/shown.bin" | tr -d ' ')"
expect "@main.debugState" 1 "0"
echo "memory-files: ok"

#!/bin/sh
# The explorer's target commands in kestrum on the simulator, with the debug demo built by
# projmake: the simulator connected from the Targets window, "Verify Flash" before anything is
# programmed finds differences and opens the difference view, "Program Flash" erases, programs
# and verifies the demo, and "Verify Flash" then says "Verifier has found no errors."; the
# Targets window's Program dialog offers the project's output and verifies it, and its Upload
# reads the flash into Intel-hex, S-record and binary files that objcopy finds equal; a byte of
# the flash patched in Memory 1 during a debug session makes the dialog's Verify list that line.
# Usage: program-from-explorer.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture dbgdemo
memory='memory-view-1'

# The menu of the project row, read upwards from its end (Up first takes the last entry): the
# properties command and its title, the memory-layout entries and their title, then Unlock, Lock,
# Verify, Erase and Program of the region "Flash" (the arrow keys stop at titles too).
cat >"$work/program.steps" <<STEPS
$(open_and_connect DbgDemo)
print @main autoConnectTarget
select ProjectListView Project ‘DbgDemo’
focus ProjectListView
modal Shift+F10
wait 300
key Up, Up, Up, Up
key Up, Up
modal Return
until 30000 @modal windowTitle Target System
print @modal>message-box-text text
modal Return
until 30000 @modal objectName VerifyDifferencesDialog
print @modal windowTitle
print @modal differingText
${shots:+shot verify-differences-explorer @modal}
key Escape
wait 300
select ProjectListView Project ‘DbgDemo’
focus ProjectListView
modal Shift+F10
wait 300
key Up, Up, Up, Up
key Up, Up, Up, Up
key Return
wait 500
select ProjectListView Project ‘DbgDemo’
focus ProjectListView
modal Shift+F10
wait 300
key Up, Up, Up, Up
key Up, Up
modal Return
until 30000 @modal windowTitle Target System
print @modal>message-box-text text
key Return
wait 300
later call \$ide_targets_window showProgrammingDialog
until 10000 @modal windowTitle Program
print @modal objectName
print @modal>program-file-name text
wait 300
${shots:+shot program-dialog @modal}
set @modal>program-action currentText Verify Only
click @modal>button1
until 30000 @modal windowTitle Target System
print @modal>message-box-text text
key Return
wait 300
$(for type in "Intel Hex:flash.hex" "Motorola S-Record:flash.s19" "Binary:flash.bin"; do
  cat <<UPLOAD
later call \$ide_targets_window showUploadDialog
until 10000 @modal windowTitle Upload
set @modal>upload-file-type currentText ${type%%:*}
set @modal>upload-file-name text $work/${type#*:}
set @modal>upload-address text 0x1100
set @modal>upload-size text 0x100
click @modal>button1
wait 300
UPLOAD
done)
focus ProjectListView
key F5
until 120000 @main debugState 3
focus $memory^>memory-address-line-edit:flat
type 0x1100
key Return
wait 300
print $memory cellsText
focus $memory
key Home
type 5a
wait 300
print $memory cellsText
later call \$ide_targets_window showProgrammingDialog
until 10000 @modal windowTitle Program
set @modal>program-action currentText Verify Only
click @modal>button1
until 30000 @modal windowTitle Target System
print @modal>message-box-text text
modal Return
until 30000 @modal objectName VerifyDifferencesDialog
print @modal differingText
${shots:+shot verify-differences-patched @modal}
key Escape
wait 300
focus ProjectListView
key Shift+F5
until 30000 @main debugState 0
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
# Unprogrammed flash against the demo: the reset vector and the code from the flash's start differ.
case "|$(value "@modal.differingText" 1)|" in
  *"|FFFE: FF FF|1100: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF|"*) ;;
  *) fail "the differences are not the erased flash: $(value "@modal.differingText" 1)";;
esac
expect "@modal>message-box-text.text" 2 "Verifier has found no errors."
expect "@modal.objectName" 1 "ProgramTargetDialog"
expect "@modal>program-file-name.text" 1 "$work/demo/DbgDemo Debug/DbgDemo.kxx"
expect "@modal>message-box-text.text" 3 "Verifier has found no errors."
# The uploaded flash read back by objcopy: the same 256 bytes in all three files, and the
# program's, not erased flash.
for format in ihex:hex srec:s19; do
  objcopy -I "${format%%:*}" -O binary -- "$work/flash.${format#*:}" "$work/flash-${format%%:*}.bin" \
    || fail "objcopy cannot read flash.${format#*:}"
  cmp -s "$work/flash-${format%%:*}.bin" "$work/flash.bin" || fail "flash.${format#*:} differs from the binary upload"
done
[ "$(wc -c <"$work/flash.bin")" -eq 256 ] || fail "the binary upload is not 256 bytes"
[ "$(od -An -tx1 -N4 "$work/flash.bin" | tr -d ' ')" != "ffffffff" ] || fail "the flash was not programmed"
# The byte patched in Memory 1 while debugging: the flash start shows the program's first byte,
# then the typed one marked as the user's change; Verify from the Program dialog then lists that
# line of the target and no other, the uploaded flash's first 16 bytes with the patched one.
case $(value "$memory.cellsText" 1) in "1100: $(od -An -tx1 -N1 "$work/flash.bin" | tr -d ' ' | tr a-f A-F) "*) ;;
  *) fail "Memory 1 does not show the flash start: $(value "$memory.cellsText" 1)";; esac
case $(value "$memory.cellsText" 2) in "1100: 5A* "*) ;;
  *) fail "Memory 1 did not take the typed byte: $(value "$memory.cellsText" 2)";; esac
expect "@modal>message-box-text.text" 4 "Do you want to compare the differences?"
expect "@modal.differingText" 2 "1100: 5A$(od -An -tx1 -j1 -N15 "$work/flash.bin" | tr a-f A-F | tr -s ' ' | sed 's/ *$//')"
echo "program-from-explorer: ok"

#!/bin/sh
# The binary editor as a user drives it in kestrum, on a copy of examples/helloc with a 600-byte
# data file in its project, left open in a binary editor by the last session: the solution
# opens with it; hex digits and text are typed, one undo, Control+S saves, and cmp compares the
# file with the bytes Python expects; Go To 0x1F4 shows "At 000001F4"; Tools > Open With >
# Binary Editor on the file's node comes back to the same editor, opening it as text from the
# solution is refused, and the session written at the end keeps the binary editor.
# Shots: binary-editor and binary-goto.
# Usage: binary-editor.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/app/kestrum/tests/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
chmod -R u+w "$work/ide"
kxp="$work/ide/helloc.kxp"
data="$work/ide/data.dat"
sed -i 's|<file file_name="main.c" />|<file file_name="main.c" />\n    <file file_name="data.dat" />|' "$kxp"
original='bytearray((i * 7) & 0xFF for i in range(600))'
python3 -c "import sys; open(sys.argv[1], 'wb').write($original)" "$data"
editor='$ide_binary_edit'
cat >"$work/ide/helloc.kxs" <<'SESSION'
<!DOCTYPE Kestrum_Session_File>
<session>
  <Files>
    <SessionOpenFile path="data.dat" useBinaryEdit="1" selected="1" />
  </Files>
</session>
SESSION

cat >"$work/binary.steps" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
until 30000 $editor byteCount 600
wait 300
print $editor filePath
focus $editor
wait 100
type abcd
key Down
key Ctrl+T
type Hi
print $editor statusText
call $editor undo
key Ctrl+T
key Ctrl+S
wait 300
print $editor modified
later call $editor gotoLine
until 30000 @modal windowTitle Go To
wait 200
focus spin
key Ctrl+A
type 1f4
click Go
wait 200
print $editor statusText
shot binary-goto @modal
key Ctrl+A
type 1e4
click Go
wait 100
click cancel
wait 200
focus $editor
type 55
key Shift+Right, Shift+Right, Shift+Right, Shift+Right
key Shift+Right, Shift+Right, Shift+Right, Shift+Right
key Shift+Right, Shift+Right, Shift+Right, Shift+Right
key Shift+Right, Shift+Right, Shift+Right
wait 200
print $editor statusText
shot binary-editor @main
# The tool on the file's node (the focused editor selects it) comes back to the same editor:
# its caret is where it was.
popup Menu-Tools
wait 200
key W
wait 200
key B
wait 300
print $editor statusText
# Opening it as text is refused with the main window's message.
modal Ctrl+Alt+O
until 30000 @modal windowTitle Open From Solution
wait 200
type data
wait 200
key Return
wait 500
print @modal windowTitle
key Return
wait 300
# Closing asks about the change made after the save: "No" keeps the file as saved.
later call @main close
until 30000 @modal windowTitle Kestrum
wait 200
click button2
STEPS
TARVEX_GUI_STEPS="$work/binary.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 120 "$kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Main Window/State=Normal" -set-setting "Environment/Main Window/Geometry=0,0,1200,760" "$kxp" \
  >"$work/binary.out" 2>"$work/binary.err" || fail "kestrum ended with $?"
grep -q "^step:" "$work/binary.err" && fail "a step failed"
expect() {
  got=$(grep "^$1=" "$work/binary.out" | sed -n "${2}p" | sed "s/^$1=//")
  [ "$got" = "$3" ] || fail "$1 (#$2) is \"$got\", not \"$3\""
}
expect "$editor.filePath" 1 "$data"
expect "$editor.statusText" 1 "At 00000014"
expect "$editor.modified" 1 "false"
expect "$editor.statusText" 2 "At 000001F4"
expect "$editor.statusText" 3 "At 000001F4"
expect "$editor.statusText" 4 "At 000001F4"
expect "@modal.windowTitle" 1 "Kestrum for MSP430"
python3 - "$work/expected.dat" "$original" <<'PY'
import sys
data = eval(sys.argv[2])
data[0], data[1], data[0x12] = 0xAB, 0xCD, ord('H')
open(sys.argv[1], 'wb').write(data)
PY
cmp "$data" "$work/expected.dat" || fail "the saved file differs from the expected bytes"
grep -q 'path="data.dat"' "$work/ide/helloc.kxs" && grep -q 'useBinaryEdit="1"' "$work/ide/helloc.kxs" \
  || fail "the session does not keep the binary editor: $(cat "$work/ide/helloc.kxs")"
echo "binary editor: ok"

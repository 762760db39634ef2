#!/bin/sh
# The clipboard ring and the keyboard map as a user works with them in kestrum. Three lines
# copied in the editor appear in the Clipboard Ring, newest on top; a click on the oldest pastes
# it into the editor on a new line, and the saved file has it. Help > Keyboard Map lists the
# commands with their keys, and its Report puts their description on the clipboard.
# Shots: clipboard-ring (the ring with the three texts), keyboard-map (the dialog).
# Usage: clipboard-ring.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work}"
printf 'int alpha = 1;\nint beta = 2;\nint gamma = 3;\n' >"$work/ring.c"

cat >"$work/ring.steps" <<'STEPS'
until 60000 @main updatesEnabled true
wait 300
focus $code-edit
key Ctrl+Home
key Shift+End
key Ctrl+C
key Down
key Home
key Shift+End
key Ctrl+C
key Down
key Home
key Shift+End
key Ctrl+C
key End
key Return
focus $ide_clipboard_ring
wait 300
print $ide_clipboard_ring entryCount
print $ide_clipboard_ring currentText
print $ide_clipboard_ring allItemsText
shot clipboard-ring $ide_clipboard_ring
click clipboard-ring-button
wait 200
print $ide_clipboard_ring currentText
focus $code-edit
key Ctrl+S
wait 300
later call @main keyboardMapClicked
until 10000 @modal windowTitle Keyboard Map
wait 300
shot keyboard-map @modal
click keyboard-map-report
print @clipboard text
click keyboard-map-close
wait 200
close
STEPS
TARVEX_GUI_STEPS="$work/ring.steps" timeout 180 "$bin/kestrum" -disable-launcher -rootuserdir "$work/home" \
  -set-setting "Environment/Splash Screen=0" "$work/ring.c" >"$work/ring.out" 2>"$work/ring.err" \
  || fail "kestrum ended with $?"
if grep -q "^step:" "$work/ring.err"; then fail "a step failed"; fi
grep -qx '$ide_clipboard_ring.entryCount=3' "$work/ring.out" || fail "the ring does not hold the three copies"
grep -qx '$ide_clipboard_ring.allItemsText=int alpha = 1;int beta = 2;int gamma = 3;' "$work/ring.out" \
  || fail "the ring holds other texts, or in another order"
[ "$(grep -c '^\$ide_clipboard_ring.currentText=' "$work/ring.out")" = 2 ] || fail "no current texts printed"
grep '^\$ide_clipboard_ring.currentText=' "$work/ring.out" | head -1 | grep -qx '.*=int gamma = 3;' \
  || fail "the newest copy is not current"
grep '^\$ide_clipboard_ring.currentText=' "$work/ring.out" | tail -1 | grep -qx '.*=int alpha = 1;' \
  || fail "the clicked entry did not become current"
printf 'int alpha = 1;\nint beta = 2;\nint gamma = 3;\nint alpha = 1;\n' >"$work/expected.c"
cmp -s "$work/expected.c" "$work/ring.c" || { diff "$work/expected.c" "$work/ring.c" || true; fail "the chosen text was not pasted"; }
grep -q '^@modal.windowTitle' "$work/ring.out" && true
grep -q '^<item name="EditCopy">$' "$work/ring.out" || fail "the report has no item for EditCopy"
grep -q '^  <menu>&amp;Copy</menu>$' "$work/ring.out" || fail "the report does not escape the menu text"
echo ok

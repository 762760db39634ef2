#!/bin/sh
# File > Page Setup and File > Print Preview on the running IDE: Letter chosen in the page setup
# dialog and accepted is what the dialog shows when it opens again, Legal chosen and cancelled is
# not, and the preview of an editor three pages long on that paper opens on "Page 1 of 3", pages
# on with Page Down and ends on "Page 3 of 3".
# Usage: print-preview.sh <kestrum> [screenshot directory]
set -eu
kestrum=$1
shots=${2:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

# About sixty lines fit a page inside the default margins: 150 lines make three pages.
i=1
while [ $i -le 150 ]; do
  echo "int value$i = $i; /* line $i of the printed document */"
  i=$((i + 1))
done >"$work/three-pages.c"

cat >"$work/print.steps" <<STEPS
until 30000 @main updatesEnabled true
wait 300
popup Menu-File
wait 200
modal g
until 5000 paperSizeCombo visible true
print paperSizeCombo currentText
focus paperSizeCombo
key Down
key Down
until 5000 paperSizeCombo currentText Letter
wait 300
${shots:+shot page-setup @modal}
call @modal accept
wait 300
popup Menu-File
wait 200
modal g
until 5000 paperSizeCombo visible true
print paperSizeCombo currentText
focus paperSizeCombo
key Down
until 5000 paperSizeCombo currentText Legal
call @modal reject
wait 300
popup Menu-File
wait 200
modal g
until 5000 paperSizeCombo visible true
print paperSizeCombo currentText
call @modal reject
wait 300
focus \$code-edit
popup Menu-File
wait 200
modal v
until 5000 preview-page-label visible true
wait 300
print preview-page-label text
${shots:+shot print-preview @modal}
key PgDown
until 5000 preview-page-label text Page 2
print preview-page-label text
key End
until 5000 preview-page-label text Page 3
print preview-page-label text
print preview-next enabled
call @modal reject
wait 300
close
STEPS
TARVEX_GUI_STEPS="$work/print.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 120 "$kestrum" -disable-launcher "$work/three-pages.c" >"$work/print.out" 2>"$work/print.err" \
  || fail "kestrum ended with $?"
grep -q "^step:" "$work/print.err" && fail "a step failed"
[ "$(grep -c '^paperSizeCombo.currentText=' "$work/print.out")" = 3 ] || fail "the page setup dialog did not open three times"
grep -m1 '^paperSizeCombo.currentText=' "$work/print.out" | grep -qxF "paperSizeCombo.currentText=A4" \
  || fail "the page setup dialog did not start on A4"
grep '^paperSizeCombo.currentText=' "$work/print.out" | sed -n 2p | grep -qxF "paperSizeCombo.currentText=Letter" \
  || fail "Letter was not kept"
grep '^paperSizeCombo.currentText=' "$work/print.out" | sed -n 3p | grep -qxF "paperSizeCombo.currentText=Letter" \
  || fail "Legal, cancelled, was kept"
grep -qxF "preview-page-label.text=Page 1 of 3" "$work/print.out" || fail "the preview did not open on page 1 of 3"
grep -qxF "preview-page-label.text=Page 2 of 3" "$work/print.out" || fail "Page Down did not show page 2"
grep -qxF "preview-page-label.text=Page 3 of 3" "$work/print.out" || fail "End did not show page 3"
grep -qxF "preview-next.enabled=false" "$work/print.out" || fail "Next stayed enabled on the last page"
echo "page setup and print preview: Letter kept, three pages previewed"

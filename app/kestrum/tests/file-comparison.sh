#!/bin/sh
# The File Comparison tool as a user runs it: the tool opens a comparison document in the editor
# area, the two file names typed with Return after each compare them, the summary counts GNU
# diff's differences, and next and previous difference walk them with their status messages and
# notes at the ends. Swapping the files turns the deleted lines into inserted ones. Then the
# editor's Compare To Disk Copy of an edited main.c shows the File Difference dialog with the
# changed, deleted and inserted lines, stepped with its buttons. The shots are
# compare-document.png and compare.png.
# Usage: file-comparison.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
kxp="$work/ide/helloc.kxp"
left="$work/left.c"
right="$work/right.c"
cp "$work/ide/main.c" "$left"
# Three differences: a changed line, a deleted line and lines inserted at the end.
awk 'NR == 2 { print $0 " /* changed */"; next } NR == 4 { next } { print } END { print "/* one */"; print "/* two */" }' \
  "$left" >"$right"
view='diff-view'
bar=KestStatusBar

cat >"$work/compare.steps" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
print @action:NewFileComparison enabled
trigger NewFileComparison
until 30000 diff-file1-line-edit:flat visible true
print @focus placeholderText
type $left
key Escape
key Return
print @focus placeholderText
type $right
key Escape
key Return
until 30000 $view differenceCount 3
print diff-summary text
print $view currentDifference
wait 300
print $bar currentMessage
key Alt+Down
print $view currentDifference
print $bar currentMessage
key Alt+Down
print $bar currentMessage
key Alt+Down
print $view currentDifference
print $bar currentMessage
key Alt+Up
key Alt+Up
key Alt+Up
print $view currentDifference
print $bar currentMessage
shot compare-document @main
call File Comparison swapFiles
wait 300
print $bar currentMessage
print diff-summary text
key Alt+Down
print $bar currentMessage
close
STEPS
TARVEX_GUI_STEPS="$work/compare.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 120 "$kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" "$kxp" \
  >"$work/compare.out" 2>"$work/compare.err" || { cat "$work/compare.err" >&2; fail "kestrum ended with $?"; }
value() { grep "^$1=" "$work/compare.out" | sed -n "${2}p" | sed "s/^$1=//"; }
expect() {
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 (#$2) is \"$got\", not \"$3\""
}
hunks=$(diff -- "$left" "$right" | grep -c '^[0-9]' || true)
expect @action:NewFileComparison.enabled 1 true
expect @focus.placeholderText 1 "First file"
expect @focus.placeholderText 2 "Second file"
expect diff-summary.text 1 "Files have $hunks differences"
expect $view.currentDifference 1 0
expect $bar.currentMessage 1 "Lines changed"
expect $view.currentDifference 2 1
expect $bar.currentMessage 2 "Lines deleted"
expect $bar.currentMessage 3 "Lines inserted"
expect $view.currentDifference 3 2
expect $bar.currentMessage 4 "No more differences"
expect $view.currentDifference 4 0
expect $bar.currentMessage 5 "No previous differences"
expect $bar.currentMessage 6 "Lines changed"
expect diff-summary.text 2 "Files have $hunks differences"
expect $bar.currentMessage 7 "Lines inserted"

editor='$code-edit'
cat >"$work/disk.steps" <<STEPS
until 30000 $editor windowTitle main.c
wait 300
focus $editor
key Ctrl+Home
key Down
type /* edited */
key Down, Down
key Home
key Shift+Down
key Delete
key Down, Down
key End
key Return
type int added;
later call $editor compareToDisk
until 30000 @modal windowTitle File Difference
print @modal>diff-summary text
print @modal>diff-left-title text
print @modal>diff-right-title text
print @modal>diff-view currentDifference
click @modal>button2
print @modal>diff-view currentDifference
wait 300
shot compare @modal
click @modal>button3
wait 300
# Saved, so that closing asks nothing; a dialog still open would take the keys.
focus $editor
key Ctrl+S
wait 300
close
STEPS
TARVEX_GUI_STEPS="$work/disk.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 120 "$kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" "$kxp" \
  "$work/ide/main.c" >"$work/disk.out" 2>"$work/disk.err" || fail "kestrum (disk) ended with $?"
grep -qxF '@modal>diff-summary.text=Files have 3 differences' "$work/disk.out" || fail "the dialog's summary"
grep -qxF '@modal>diff-left-title.text=main.c (in editor)' "$work/disk.out" || fail "the left title"
grep -qxF '@modal>diff-right-title.text=main.c (on disk)' "$work/disk.out" || fail "the right title"
[ "$(grep -c '^@modal>diff-view.currentDifference=' "$work/disk.out")" = 2 ] || fail "the dialog's differences"
grep -qxF '@modal>diff-view.currentDifference=1' "$work/disk.out" || fail "Next did not step"
echo "file comparison: ok"

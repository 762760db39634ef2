#!/bin/sh
# The other ways into a solution than the command line, driven through the step file on a copy
# of examples/helloc: File > Open Solution answered in its dialog, a drop of the .kxp on the
# window, and File > Recent Projects after the solution was closed. Each opens it: the title and
# the status bar name it, the log says it is ready.
# Usage: solution-open.sh <kestrum> <source directory>
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"
kxp="$work/ide/helloc.kxp"

# Runs kestrum with the steps on standard input and the arguments given; output in $work/$1.out.
ide() {
  name=$1
  shift
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/home-$name" \
    timeout 120 "$kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || fail "kestrum ($name) ended with $?"
}

# Says whether the run's output has the line, as a fixed string.
has() { grep -qxF "$2" "$work/$1.out"; }

opened() {
  has "$1" "@main.windowTitle=HelloC - Kestrum for MSP430" || fail "$1: the window title does not name the solution"
  has "$1" "KestStatusBar.currentMessage=Solution \"helloc.kxp\" opened" || fail "$1: the status bar does not name the solution"
}

# File > Open Solution (its key "I" runs it): the dialog is answered with the path.
# Then File > Close Solution ("T"), and File > Recent Projects offers it again (the keys pass
# over its "Today" heading).
ide dialog <<STEPS
wait 300
popup Menu-File
wait 100
modal I
until 30000 @modal windowTitle Open Solution
wait 200
print @modal windowTitle
print @focus objectName
type $kxp
key Return
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
print @main windowTitle
print KestStatusBar currentMessage
print #Build_Log treeText
popup Menu-File
wait 100
key T
wait 500
print @main windowTitle
popup RecentProjectsMenu
wait 300
key Down
key Return
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
print @main windowTitle
print KestStatusBar currentMessage
close
STEPS
has dialog "@modal.windowTitle=Open Solution" || fail "File > Open Solution showed no \"Open Solution\" dialog"
has dialog "@focus.objectName=fileNameEdit" || fail "the dialog's file name field has no focus"
grep -qx "Kestrum is ready to use" "$work/dialog.out" || fail "the log does not say the solution is ready"
sed -n '1,/^@main.windowTitle=Kestrum for MSP430$/p' "$work/dialog.out" >"$work/chosen.out"
has chosen "@main.windowTitle=Kestrum for MSP430" || fail "Close Solution left the solution open"
opened chosen
sed -n '/^@main.windowTitle=Kestrum for MSP430$/,$p' "$work/dialog.out" >"$work/recent.out"
opened recent

# A drop of the solution file on the main window.
ide drop <<STEPS
wait 300
drop @main $kxp
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
print @main windowTitle
print KestStatusBar currentMessage
close
STEPS
opened drop
echo ok

#!/bin/sh
# Quick open, the goto-symbol chooser and File > Recent Files as a user meets them, driven
# through the step file on a copy of examples/helloc: with vectors.s open (Control+O without an
# editor is the file dialog), the popup lists the solution's files, typing narrows them, Return
# opens main.c; Find Symbol answers from the index made as the solution opened; Recent Files lists main.c first,
# then vectors.s. Before the solution, Find Symbol says there is no project.
# Usage: quick-open.sh <kestrum> <source directory>
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
. "$(dirname "$0")/solution-common.sh"
cp -r "$source/examples/helloc" "$work/ide"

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

ide solution "$work/ide/helloc.kxp" <<STEPS
wait 300
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
wait 300
modal Ctrl+O
until 30000 @modal windowTitle Open
wait 200
type $work/ide/vectors.s
key Return
wait 500
call Main Window openQuickClicked
wait 200
print QuickOpenDialog width
print QuickOpenDialog rows
type MA
print QuickOpenDialog rows
print QuickOpenDialog badge
key Return
wait 500
popup RecentFilesMenu
wait 300
print RecentFilesMenu listedLocations
key Escape
wait 100
call Main Window findSymbolClicked
wait 300
print GotoSymbolDialog stateMessage
key Escape
wait 100
close
STEPS
has solution "QuickOpenDialog.width=350" || fail "the popup is not 350 pixels wide"
# The solution's files, in the store's order; typing in capitals narrows in any case.
grep -qx "QuickOpenDialog.rows=crt0.kxo" "$work/solution.out" || fail "quick open does not list the solution's files first row"
has solution "main.c" || fail "quick open does not list main.c"
has solution "vectors.s" || fail "quick open does not list vectors.s"
has solution "QuickOpenDialog.rows=main.c" || fail "typing \"MA\" did not narrow the list to main.c"
has solution "QuickOpenDialog.badge=" || fail "the narrowed list shows a badge"
has solution "RecentFilesMenu.listedLocations=$work/ide/main.c" || fail "Return did not open main.c, or Recent Files does not list it first"
has solution "$work/ide/vectors.s" || fail "Recent Files does not list vectors.s"
# The opened solution is indexed at once: Find Symbol answers from the index (its state text
# is the plain one, not "Not indexed").
has solution "GotoSymbolDialog.stateMessage=No match" || fail "Find Symbol over the solution does not answer from the index"

# The solution opens into its index: quitting at once stops the index instead of refusing
# ("while parsing the project") behind a message box that would hold the run.
ide quit "$work/ide/helloc.kxp" <<STEPS
until 30000 @main windowTitle HelloC
until 60000 @main updatesEnabled true
close
STEPS

ide nosolution "$work/ide/main.c" <<STEPS
wait 500
call Main Window findSymbolClicked
wait 300
print GotoSymbolDialog stateMessage
key Escape
wait 100
close
STEPS
has nosolution "GotoSymbolDialog.stateMessage=No project loaded" || fail "Find Symbol without a solution does not say so"
echo "quick open, goto-symbol and recent files: ok"

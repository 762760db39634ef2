#!/bin/sh
# The build log as a user meets it, on a copy of examples/helloc named on the command line:
# Build Solution shows the running top-level line with its progress and time, then the painted
# summary; with an error put into main.c, F4 opens main.c at the error's line; after three lines
# typed above it, the margin of the moved line shows the error as its tip and the log's context
# menu locates the moved line; Copy All puts the tree on the
# clipboard, two blanks per level. Project > Project Macros lists HelloC's build macros, and a
# global macro added there is there again after a restart.
# Usage: build-log.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

# Runs kestrum on the solution with the steps on standard input, in the user directory $2.
ide() {
  name=$1
  home=$2
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/$home" \
    timeout 300 "$bin/kestrum" -disable-launcher -set-setting "Environment/Build/Find Error After Build=No" \
    "$work/ide/helloc.kxp" >"$work/$name.out" 2>"$work/$name.err" || fail "kestrum ($name) ended with $?"
}

cp -r "$source/examples/helloc" "$work/ide"

# The build runs inside the key's handling; sent from the event loop ("modal"), the steps
# after it look at the log while the build still runs (build-log-running).
ide build home <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
modal Alt+F7
until 60000 #Build_Log runningText ETA
print #Build_Log runningText
${shots:+shot build-log-running}
until 120000 #Build_Log treeText Build complete
wait 200
print #Build_Log summaryText
close
STEPS
grep -q "^#Build_Log.runningText=Building .* | .* | [0-9]* of [0-9]*, ETA [0-9.:]*s$" "$work/build.out" \
  || fail "no running line with its progress and time"
grep -q "^#Build_Log.summaryText=Build complete" "$work/build.out" || fail "the build did not complete"

# Line 11 loses its semicolon: the compiler reports the error on line 12.
sed -i '11s/;$//' "$work/ide/main.c"
ide error home <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
key Alt+F7
until 120000 #Build_Log treeText Build failed
key F4
wait 500
print #Build_Log selectedText
print @focus windowTitle
print @focus statusText
${shots:+shot build-log-error}
key Up
key End
key Return
type // one
key Return
type // two
key Return
type // three
key Down
tip @focus @margin
wait 200
print @focus marginTipText
key Up
wait 200
popup #Build_Log-menu
wait 300
${shots:+shot build-log-menu  @screen}
key L
wait 500
print @focus windowTitle
print @focus statusText
popup #Build_Log-menu
wait 300
key A
wait 200
print @clipboard text
key Ctrl+S
wait 300
close
STEPS
grep -q "^#Build_Log.selectedText=.*expecting ';'" "$work/error.out" || fail "F4 did not select the error"
grep -q "^@focus.windowTitle=main.c" "$work/error.out" || fail "main.c is not the focused editor"
[ "$(grep -c "^@focus.statusText=Ln 12 " "$work/error.out")" = 1 ] || fail "F4 did not open the error's line"
grep -q "^@focus.statusText=Ln 15 " "$work/error.out" || fail "the context menu did not locate the moved line"
# The error's line, moved down by the three typed above it, has the error as its margin tip.
grep -q "^@focus.marginTipText=.*expecting ';'" "$work/error.out" || fail "the margin tip of the moved error line is not the error"
grep -q "^@focus.marginTipText=$" "$work/error.out" && fail "the margin tip is empty"
sed -n '/^@clipboard.text=/,$p' "$work/error.out" >"$work/clipboard.txt"
grep -q "^@clipboard.text=Building " "$work/clipboard.txt" || fail "Copy All did not copy the tree"
grep -q "^  Compiling 'main.c'" "$work/clipboard.txt" || fail "Copy All does not indent a step by two blanks"
grep -q "^    .*expecting ';'" "$work/clipboard.txt" || fail "Copy All does not indent a diagnostic by four blanks"

# Project > Project Macros (mnemonic M): a global macro added and kept with OK.
ide macros home <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
popup Menu-Project
wait 300
modal M
wait 500
print @modal windowTitle
print build-macros plainText
print @focus objectName
key Ctrl+End
type Board=tarvex
wait 100
${shots:+shot macros-dialog @modal}
click button1
wait 300
close
STEPS
grep -q "^@modal.windowTitle=Macros" "$work/macros.out" || fail "Project Macros did not open the macros dialog"
grep -q "ProjectName=HelloC" "$work/macros.out" || fail "the dialog does not list HelloC's build macros"
grep -q "^@focus.objectName=global-macros" "$work/macros.out" || fail "the global macros are not where typing goes"

# After a restart the dialog shows the macro again.
ide again home <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
popup Menu-Project
wait 300
modal M
wait 500
print global-macros plainText
key Escape
wait 300
close
STEPS
grep -q "^global-macros.plainText=.*Board=tarvex" "$work/again.out" || fail "the global macro is gone after a restart"
echo ok

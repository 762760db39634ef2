#!/bin/sh
# The debug search paths as a user works with them, in kestrum on the simulator: the debug demo
# is built, then its main.c is moved out of the project; Debug Search Paths gets the folder it
# went to, and starting the debugger opens the moved source at the line it stopped on; the next
# start's dialog shows the folder again.
# Usage: search-paths.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture dbgdemo
mkdir "$work/moved"
mv "$work/demo/main.c" "$work/moved/main.c"

cat >"$work/session.steps" <<STEPS
until 30000 @main windowTitle DbgDemo
until 60000 @main updatesEnabled true
wait 300
# Under a display without a window manager nothing activates the window but a step.
focus @main
later call @main debugEditSearchPaths
wait 500
print @modal windowTitle
type $work/moved
wait 300
${shots:+shot search-paths @modal}
call @modal accept
wait 300
$(connect_steps)
focus @main
# The moved source leaves the project out of date: the check before debugging asks, and No
# debugs the program that was built.
modal F5
wait 500
print @modal windowTitle
key Alt+N
until 30000 @main debugState 3
# The box gave the window's focus back; without a window manager a step activates it again.
focus @main
wait 500
print @main stopLocation
print @focus objectName
print @focus statusText
key Shift+F5
wait 500
close
STEPS
TARVEX_GUI_STEPS="$work/session.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Build/Build Before Debug=No" \
  "$work/demo/dbgdemo.kxp" >"$work/session.out" 2>"$work/session.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/session.err"; then fail "a step failed"; fi
value() { grep "^$1=" "$work/session.out" | head -1 | sed 's/^[^=]*=//'; }
[ "$(value '@modal.windowTitle')" = "Debug Search Paths" ] || fail "Debug Search Paths did not open"
stopped=$(value '@main.stopLocation')
line=${stopped##*:}
case $stopped in *main.c:[0-9]*) ;; *) fail "the debugger did not stop in main.c: $stopped";; esac
[ "$(value '@focus.objectName')" = '$code-edit' ] || fail "no editor opened on the moved source: $(value '@focus.objectName')"
value '@focus.statusText' | grep -q "^Ln $line " || fail "the moved source is not at line $line: $(value '@focus.statusText')"
# The next start's dialog holds the folder.
cat >"$work/again.steps" <<STEPS
until 30000 @main windowTitle DbgDemo
until 60000 @main updatesEnabled true
wait 300
focus @main
later call @main debugEditSearchPaths
wait 500
print @focus plainText
call @modal reject
wait 300
close
STEPS
TARVEX_GUI_STEPS="$work/again.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher "$work/demo/dbgdemo.kxp" >"$work/again.out" 2>"$work/again.err" \
  || fail "kestrum ended with $? on its second start"
if grep -q "^step: " "$work/again.err"; then fail "a step of the second start failed"; fi
grep -qx "@focus.plainText=$work/moved" "$work/again.out" || fail "the second start lost the search folder"
echo "search-paths: ok (main.c found in the added folder, line $line; the folder kept)"

#!/bin/sh
# The debug locate dialog as a user works with it, in kestrum on the simulator with the debug demo
# stopped at the first line of leaf(): Debug > Locate lists the registers with the stopped values,
# and OK on them rebuilds the call stack the engine gave, frame for frame.
# Usage: locate.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture dbgdemo
leaf=$(grep -n "leaf: first line" "$work/demo/main.c" | cut -d: -f1)

cat >"$work/session.steps" <<STEPS
$(open_and_connect DbgDemo)
# Under a display without a window manager nothing activates the window but a step.
focus @main
key F5
until 30000 @main debugState 3
$(run_to_line "$leaf" _leaf)
print @main stopLocation
focus \$ide_calls_window
wait 300
rows call-stack-list
later call @main locateToAddress
wait 500
print @modal windowTitle
rows debug-locate-list
${shots:+shot debug-locate @modal}
call @modal accept
wait 500
rows call-stack-list
focus @main
key Shift+F5
wait 500
close
STEPS
TARVEX_GUI_STEPS="$work/session.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  "$work/demo/dbgdemo.kxp" >"$work/session.out" 2>"$work/session.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/session.err"; then fail "a step failed"; fi
grep -q "^@main.stopLocation=.*main.c:$leaf" "$work/session.out" || fail "the program did not stop in leaf()"
grep -q "^@modal.windowTitle=Debug Locate$" "$work/session.out" || fail "the locate dialog did not open"
grep -q "^debug-locate-list.row=" "$work/session.out" || fail "the locate dialog lists no registers"
# The call stack before the dialog and after its OK, as two lists of rows.
awk '/^debug-locate-list.row=/ { part = 1; next } /^call-stack-list.row=/ { print > (part ? "'"$work"'/after.txt" : "'"$work"'/before.txt") }' \
  "$work/session.out"
[ -s "$work/before.txt" ] || fail "the call stack window showed no frames"
[ "$(grep -c . "$work/before.txt")" -ge 3 ] || fail "leaf() is not three calls deep: $(cat "$work/before.txt")"
cmp -s "$work/before.txt" "$work/after.txt" || fail "the located call stack differs:
$(diff "$work/before.txt" "$work/after.txt")"
echo "locate: ok ($(grep -c . "$work/before.txt") frames)"

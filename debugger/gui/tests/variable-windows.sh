#!/bin/sh
# The variable windows as a user works with them, in kestrum on the simulator with the debug
# demo built by projmake, stopped at the first line of leaf(): Ctrl+Alt+Q on global_int in the
# editor adds it to Watch 1, F10 over the line that assigns it turns its row red; a watch typed
# into the entry row; the locals and the call stack of leaf(); a value typed into the watch
# window reaches the target (the immediate window reads it back) and a step changes the array
# element watched; Shift+F9 on the structure shows its members; global_array[3] typed into the
# immediate window prints its value; closing the solution and opening it again gives Watch 1
# its expressions back without values.
# Usage: variable-windows.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture dbgdemo
leaf=$(grep -n "leaf: first line" "$work/demo/main.c" | cut -d: -f1)
record=$(grep -n "global_record.point.x = result" "$work/demo/main.c" | cut -d: -f1)
inmiddle=$(grep -n "int got = leaf(n, doubled);" "$work/demo/main.c" | cut -d: -f1)
inouter=$(grep -n "int result = middle(start + 1);" "$work/demo/main.c" | cut -d: -f1)
inmain=$(grep -n "total += outer(i);" "$work/demo/main.c" | cut -d: -f1)

run() {
  name=$1
  shift
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
    timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
    -set-setting "Environment/Debugger/Default Variable Display Mode=Decimal" \
    -set-setting "Environment/Call Stack/Show Parameter Names=Yes" \
    -set-setting "Environment/Call Stack/Show Parameter Values=Yes" \
    "$work/demo/dbgdemo.kxp" >"$work/$name.out" 2>"$work/$name.err" || fail "kestrum ($name) ended with $?"
  if grep -q "^step: " "$work/$name.err"; then fail "a step of $name failed"; fi
}

watch='watch-list-1'
run session <<STEPS
$(open_and_connect DbgDemo)
key F5
until 30000 @main debugState 3
$(run_to_line "$leaf" _leaf)
print @main stopLocation
$(onto $((leaf + 1)))
key Ctrl+Alt+Q
wait 300
print $watch rowsText
key F10
wait 300
until 30000 @main debugState 3
key F10
wait 300
until 30000 @main debugState 3
print @main stopLocation
print $watch rowsText
focus \$ide_locals_window
wait 300
print locals-list rowsText
${shots:+shot variable-windows-kestrum @main}
print \$ide_calls_window rowsText
focus $watch
key End
call $watch editCurrentExpression
wait 200
type global_array[1]
key Return
wait 300
print $watch rowsText
key Home
call $watch editCurrentValue
wait 200
type 40
key Return
wait 500
print $watch rowsText
focus \$ide_immediate_window
type global_int
key Return
wait 300
print \$ide_immediate_window transcript
key F10
wait 300
until 30000 @main debugState 3
print @main stopLocation
print $watch rowsText
focus \$code-edit
$(onto "$record")
modal Shift+F9
until 30000 @modal windowTitle Quick Watch
wait 300
print @modal windowTitle
print quick-watch-view rowsText
focus @modal
key Escape
wait 300
focus \$ide_immediate_window
type global_array[3]
key Return
wait 300
print \$ide_immediate_window transcript
key Shift+F5
wait 500
print @main debugState
popup Menu-File
wait 100
key T
wait 1000
print @main windowTitle
print $watch rowsText
close
STEPS

run reopen <<STEPS
until 30000 @main windowTitle DbgDemo
until 60000 @main updatesEnabled true
wait 300
print $watch rowsText
close
STEPS

# The n-th printed value of the property, as the run wrote it.
value() { grep "^$2=" "$work/$1.out" | sed -n "${3}p" | sed "s/^$2=//"; }
expect() {
  got=$(value "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1: $2 (#$3) is \"$got\", not \"$4\""
}
expect session "@main.stopLocation" 1 "_leaf main.c:$leaf"
# leaf(1, 2) is the first call: global_int still holds its initial 42 until leaf assigns it.
expect session "$watch.rowsText" 1 "global_int=42 [0]"
expect session "@main.stopLocation" 2 "_leaf main.c:$((leaf + 2))"
expect session "$watch.rowsText" 2 "global_int=3 [1]"
# sum changed since the window last looked (at the first line, before leaf assigned it).
expect session "locals-list.rowsText" 1 "a=1 [0], b=2 [0], sum=3 [1]"
# Innermost first, each with its parameters and its file and line; start-up code has no file.
case $(value session "\$ide_calls_window.rowsText" 1) in
  "_leaf(a=1, b=2) | main.c : $((leaf + 2)); _middle(n=1) | main.c : $inmiddle; _outer(start=0) | main.c : $inouter; _main() | main.c : $inmain; "*) ;;
  *) fail "the call stack is \"$(value session "\$ide_calls_window.rowsText" 1)\"";;
esac
expect session "$watch.rowsText" 3 "global_int=3 [1], global_array[1]=1 [0]"
expect session "$watch.rowsText" 4 "global_int=40 [1], global_array[1]=1 [0]"
case $(value session "\$ide_immediate_window.transcript" 1) in
  *">global_int | 40 | >") ;;
  *) fail "the immediate window did not read 40 back: \"$(value session "\$ide_immediate_window.transcript" 1)\"";;
esac
expect session "@main.stopLocation" 3 "_leaf main.c:$((leaf + 3))"
expect session "$watch.rowsText" 5 "global_int=40 [0], global_array[1]=6 [1]"
expect session "@modal.windowTitle" 1 "Quick Watch"
# The structure opens with its members; the nested structure stays closed until asked.
expect session "quick-watch-view.rowsText" 1 \
  "global_record=<struct> [0], global_record.tag=114 [0], global_record.point=<struct> [0], global_record.flags=5 [0], global_record.mode=17 [0], global_record.total=123456 [0]"
case $(value session "\$ide_immediate_window.transcript" 2) in
  *">global_array[3] | 3 | >") ;;
  *) fail "global_array[3] did not print 3: \"$(value session "\$ide_immediate_window.transcript" 2)\"";;
esac
expect session "@main.debugState" 1 "0"
expect session "$watch.rowsText" 6 ""
expect reopen "$watch.rowsText" 1 "global_int= [3], global_array[1]= [3]"
echo "variable-windows: ok"

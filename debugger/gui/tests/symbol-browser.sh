#!/bin/sh
# The symbol browser as a user works with it, in kestrum on the debug demo: Build Solution, then
# the browser lists every symbol of the linker's map under its section at the map's address (the
# Value column shown from the command line); typing in its search box narrows the list to the
# match; Return on the match opens its definition; the Group button's click sorts the list by
# name, and the next start of the IDE keeps that grouping and the columns.
# Usage: symbol-browser.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

copy_fixture dbgdemo
cat >"$work/session.steps" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
# Under a display without a window manager nothing activates the window but a step.
focus @main
key Alt+F7
until 120000 #Build_Log treeText Build complete
focus \$ide_symbols_window
wait 500
print \$ide_symbols_window groupingText
print \$ide_symbols_window symbolsText
${shots:+set \$ide_symbols_window minimumWidth 600}
${shots:+set \$ide_symbols_window minimumHeight 470}
select symbols-list IDATA0/_global_int
${shots:+wait 300}
${shots:+shot symbol-browser \$ide_symbols_window}
later call \$ide_symbols_window properties
wait 500
${shots:+set @modal minimumHeight 360}
${shots:+wait 300}
${shots:+shot symbol-properties @modal}
print @modal windowTitle
call @modal reject
wait 300
focus \$ide_symbols_window>symbol-browser-filter:flat
type global_in
wait 300
print \$ide_symbols_window symbolsText
select symbols-list _global_int
${shots:+wait 300}
${shots:+shot symbol-browser-search \$ide_symbols_window}
focus symbols-list
key Return
wait 500
print @focus objectName
print @focus statusText
click \$ide_symbols_window>group
wait 300
print \$ide_symbols_window groupingText
close
STEPS
TARVEX_GUI_STEPS="$work/session.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Symbol Browser/Display Value=Show" \
  "$work/demo/dbgdemo.kxp" >"$work/session.out" 2>"$work/session.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/session.err"; then fail "a step failed"; fi
value() { grep "^$1=" "$work/session.out" | sed -n "${2:-1}p" | sed 's/^[^=]*=//'; }
[ "$(value '\$ide_symbols_window.groupingText')" = "Group By Section" ] || fail "the browser does not start grouped by section"
listed=$(value '\$ide_symbols_window.symbolsText' 1 | tr ';' '\n')
[ -n "$listed" ] || fail "the symbol browser lists nothing"
map=$(find "$work/demo" -name '*.map' | head -1)
[ -n "$map" ] || fail "the build wrote no map"
# The map's symbols by name: address, section, name.
sed -n '/SYMBOLS BY NAME/,/SYMBOLS BY /p' "$map" | grep -E '^ *[0-9a-f]+ [A-Z][A-Z0-9_]* +[^ ]+ *$' >"$work/map.txt" \
  || fail "the map lists no symbols"
checked=0
while read -r address section name; do
  # The value as the browser writes it: hexadecimal, upper case, after the symbol's name.
  want=$(printf '%X' "0x$address")
  line=$(echo "$listed" | grep -F "$section/$name " | head -1) || true
  [ -n "$line" ] || continue
  echo "$line" | grep -qi "^$section/$name 0*$want " || fail "$name is listed at $line, the map says $address"
  [ "$(echo "$listed" | grep -cF "$section/$name ")" -eq 1 ] || fail "$name is listed more than once under $section"
  checked=$((checked + 1))
done <"$work/map.txt"
[ "$checked" -ge 5 ] || fail "only $checked of the map's symbols are listed"
[ "$(value '@modal.windowTitle')" = "Symbol Properties [_global_int]" ] || fail "the properties dialog did not open"
found=$(value '\$ide_symbols_window.symbolsText' 2)
case $found in _global_int*) ;; *) fail "the search for global_in lists: $found";; esac
case $found in *";"*) fail "the search lists more than the match: $found";; esac
defined=$(grep -n "^int global_int" "$work/demo/main.c" | cut -d: -f1)
[ "$(value '@focus.objectName')" = '$code-edit' ] || fail "Return on the match opened no editor: $(value '@focus.objectName')"
value '@focus.statusText' | grep -q "^Ln $defined " \
  || fail "Return on the match did not go to line $defined of main.c: $(value '@focus.statusText')"
[ "$(value '\$ide_symbols_window.groupingText' 2)" = "Sort Alphabetically" ] \
  || fail "the Group button did not move on to sorting by name"

# The next start keeps the grouping and the columns the user left.
cat >"$work/again.steps" <<STEPS
until 60000 @main updatesEnabled true
wait 300
focus \$ide_symbols_window
wait 500
print \$ide_symbols_window groupingText
print \$ide_symbols_window symbolsText
close
STEPS
TARVEX_GUI_STEPS="$work/again.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher "$work/demo/dbgdemo.kxp" >"$work/again.out" 2>"$work/again.err" \
  || fail "kestrum ended with $? on its second start"
if grep -q "^step: " "$work/again.err"; then fail "a step of the second start failed"; fi
again() { grep "^$1=" "$work/again.out" | head -1 | sed 's/^[^=]*=//'; }
[ "$(again '\$ide_symbols_window.groupingText')" = "Sort Alphabetically" ] \
  || fail "the second start groups by $(again '\$ide_symbols_window.groupingText')"
rows=$(again '\$ide_symbols_window.symbolsText' | tr ';' '\n')
echo "$rows" | grep -q "^_main [0-9a-f]\{8\} " || fail "the second start lost the flat list or the Value column: $(echo "$rows" | head -3)"
echo "symbol-browser: ok ($checked symbols at the map's addresses)"

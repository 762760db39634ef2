#!/bin/sh
# The Targets window end to end: kestrum lists the installation's three connections; a
# simulator target made from the context menu with keys, renamed and made a favourite, is back
# after a restart and after an export and import through the file dialogs (the exported file
# checked by xmllint and Python's DOM); tgtrun on the same user directory lists it and runs the
# HelloC example on it.
# Usage: targets-window.sh <bin directory> <source directory>
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
# Offscreen even under a display.
QT_QPA_PLATFORM=offscreen
. "$source/testing/step-runs.sh"
home="$work/home"

# Runs kestrum with the steps on standard input; its output in $work/$1.out.
ide() {
  cat >"$work/$1.steps"
  TARVEX_GUI_STEPS="$work/$1.steps" TARVEX_ROOT_USER_DIR="$home" timeout 120 "$bin/kestrum" -disable-launcher \
    >"$work/$1.out" 2>"$work/$1.err" || fail "kestrum ($1) ended with $?"
  if grep -q "^step: " "$work/$1.err"; then fail "a step of $1 failed"; fi
}

ide first <<'STEPS'
wait 300
print $ide_targets_window listing
call $ide_targets_window setFocus
modal Menu
wait 200
key Down
key Right
wait 200
key Return
wait 200
call $ide_targets_window rename
wait 100
type Bench Simulator
key Return
wait 100
call $ide_targets_window toggleFavorite
print $ide_targets_window listing
close
STEPS
grep -qx 'MSP430 DLL Interface' "$work/first.out" || fail "the installation's targets are not listed"
grep -qx 'MSP430 USB Quellink' "$work/first.out" || fail "the installation's targets are not listed"
grep -qx '$ide_targets_window.listing=MSP430 Core Simulator' "$work/first.out" || fail "the installation's targets are not listed"

# After the restart the list is exported through Admin > Export and read back through Admin >
# Import, both from the menu of empty space with the file dialogs typed into.
ide second <<STEPS
wait 300
print \$ide_targets_window listing
call \$ide_targets_window setFocus
modal Menu
wait 200
key Up
key Right
wait 200
key Down
modal Return
wait 500
type $work/exported.xml
key Return
wait 300
call \$ide_targets_window setFocus
modal Menu
wait 200
key Up
key Right
wait 200
key Down
key Down
modal Return
wait 500
type $work/exported.xml
key Return
wait 300
print \$ide_targets_window listing
close
STEPS
[ "$(grep -c '^\$ide_targets_window.listing=Bench Simulator|favorite$' "$work/second.out")" -eq 2 ] \
  || fail "the new target is not back, first and a favourite, after the restart and after the import"
[ "$(grep -c '^MSP430 ' "$work/second.out")" -eq 6 ] || fail "the defaults were merged again or lost"

# The exported file is checked by readers of our own choosing: well-formed XML for xmllint, and
# the document type, root and attributes for Python's DOM.
[ -f "$work/exported.xml" ] || fail "nothing was exported"
xmllint --noout "$work/exported.xml" || fail "xmllint refuses the exported file"
python3 - "$work/exported.xml" >"$work/dom.out" 2>"$work/dom.err" <<'PYTHON' || fail "the exported file reads wrong"
import sys, xml.dom.minidom
d = xml.dom.minidom.parse(sys.argv[1])
assert d.doctype.name == 'Kestrum_Target_Definition_File'
root = d.documentElement
assert root.tagName == 'objects'
rows = [(e.tagName, e.getAttribute('name'), e.getAttribute('favorite'))
        for e in root.childNodes if e.nodeType == e.ELEMENT_NODE]
assert ('MSP430Monitor', 'Bench Simulator', 'Yes') in rows, rows
assert all(f in ('Yes', 'No') for _, _, f in rows), rows
assert len(rows) == 4, rows
PYTHON

# The selected target's properties are the Properties window's: a target with connections to
# choose from shows its connection there.
ide properties <<'STEPS'
wait 300
select TargetList MSP430 USB Quellink
wait 300
print $ide_properties_window shownTitle
print $ide_properties_window valueText
select TargetList Bench Simulator
wait 300
print $ide_properties_window shownTitle
close
STEPS
grep -qxF '$ide_properties_window.shownTitle=Target Properties' "$work/properties.out" \
  || fail "the Properties window does not show the selected target"
grep '^\$ide_properties_window.valueText=' "$work/properties.out" | grep -q 'Connection' \
  || fail "the target's connection is not among its properties"

# tgtrun reads the same list: it offers the target and runs a program on it.
TARVEX_ROOT_USER_DIR="$home" "$bin/tgtrun" -listtargets >"$work/list.out" 2>"$work/list.err" || fail "tgtrun -listtargets failed"
grep -qx 'Bench Simulator' "$work/list.out" || fail "tgtrun does not list the new target"
cp -r "$source/examples/helloc" "$work/helloc"
(cd "$work/helloc" && TARVEX_ROOT_USER_DIR="$work/home-build" "$bin/projmake" -config Debug helloc.kxp \
  >"$work/build.out" 2>"$work/build.err") || fail "projmake failed"
status=0
(cd "$work/helloc" && "$bin/tgtrun" -rootuserdir "$home" -quiet -target "Bench Simulator" "HelloC Debug/HelloC.kxx" -serve \
  </dev/null >"$work/run.out" 2>"$work/run.err") || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 3 ] || fail "tgtrun on the new target ended with $status"
grep -q "Hello" "$work/run.out" || fail "the program's output is missing"
echo "targets window: ok"

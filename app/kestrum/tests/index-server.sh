#!/bin/sh
# kestrum over a solution of two C files: the session puts main.c back with its caret after
# "p", "->" typed there brings up the members of the struct from the index server, a process
# of kestrum's; closing the solution ends that process and writes the session back.
# Usage: index-server.sh <kestrum> <source directory>
set -eu
kestrum=$1
data=$2/ide/editor/kest/assist/tests/data
work=$(mktemp -d)
ide=
trap '[ -n "$ide" ] && kill "$ide" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 XDG_RUNTIME_DIR="$work/run" TARVEX_SCREENSHOT_DIR="$work"
mkdir -m 700 "$work/run"
mkdir -p "$work/shapes/inc"
cp "$data/shapes.c" "$work/shapes/"
cp "$data/shapes.h" "$work/shapes/inc/"
sed '16s/.*/    counter += p/' "$data/main.c" >"$work/shapes/main.c"
cat >"$work/shapes/shapes.kxp" <<'SOLUTION'
<!DOCTYPE Kestrum_Project_File>
<solution Name="Shapes" target="9" version="2">
  <configuration Name="Common" />
  <configuration Name="Debug" build_debug_information="Yes" />
  <project Name="Shapes">
    <configuration Name="Common" c_user_include_directories="inc" msp430_identify_string="MSP430F149"
      project_type="Executable" />
    <file file_name="main.c" />
    <file file_name="shapes.c" />
    <file file_name="inc/shapes.h" />
  </project>
</solution>
SOLUTION
cat >"$work/shapes/shapes.kxs" <<'SESSION'
<!DOCTYPE Kestrum_Session_File>
<session>
 <Files>
  <SessionOpenFile path="main.c" x="16" y="15" top="8" selected="1" codecName="Default" useTextEdit="1"/>
 </Files>
</session>
SESSION
cp "$work/shapes/shapes.kxs" "$work/session-before"
# The shots only mark where the run is; the script looks at the processes meanwhile.
cat >"$work/steps.txt" <<'STEPS'
wait 3000
call $code-edit setFocus
type ->
wait 2500
visible SuggestionPopup
key Escape
shot served
wait 4000
key Ctrl+Z
key Ctrl+Z
call Main Window closeSolution
shot closed
wait 4000
quit
STEPS
export TARVEX_GUI_STEPS="$work/steps.txt"

"$kestrum" -disable-launcher -rootuserdir "$work/home" \
  -set-setting "Text Editor/Suggest Completion While Typing=Yes" "$work/shapes/shapes.kxp" 2>"$work/ide.txt" &
ide=$!
servers() { pgrep -P "$ide" -x index || true; }
waitfor() {
  i=0
  until [ -s "$work/$1.png" ]; do
    i=$((i + 1))
    if [ $i -ge 1200 ] || ! kill -0 "$ide" 2>/dev/null; then return 1; fi
    sleep 0.05
  done
}
# Without a solution nothing writes the session back: then the run is skipped, whatever else failed.
finish() {
  status=0
  wait "$ide" || status=$?
  ide=
  if cmp -s "$work/shapes/shapes.kxs" "$work/session-before"; then
    echo "kestrum opened no solution"
  fi
  echo "$1 (status $status)"; cat "$work/ide.txt"; exit 1
}
waitfor served || finish "no completion popup"
[ -n "$(servers)" ] || finish "no index server while the solution is open"
waitfor closed || { echo "the solution did not close"; cat "$work/ide.txt"; exit 1; }
[ -z "$(servers)" ] || { echo "the index server outlived its solution: $(servers)"; exit 1; }
wait "$ide" || { echo "kestrum failed"; cat "$work/ide.txt"; exit 1; }
ide=
grep -q '<SessionOpenFile' "$work/shapes/shapes.kxs" || { echo "no editor in the session"; exit 1; }
grep -q 'path="main.c"' "$work/shapes/shapes.kxs" || { echo "main.c not kept relative"; exit 1; }
echo ok

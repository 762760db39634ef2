#!/bin/sh
# The IDE's main road, driven through the step file: a copy of an example solution named on the
# command line opens (title, status bar and log name it), Build Solution (Alt+F7) builds it into
# the same files projmake makes, and the program runs on the simulator; then a syntax error in main.c
# fails the build with an error item that, located (F4), opens main.c at the error's line.
# Usage: solution-build.sh <bin directory> <source directory> <helloc|blinklib> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
example=$3
shots=${4:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

# Runs kestrum on the solution with the steps on standard input; its output in $work/$1.out.
ide() {
  name=$1
  file=$2
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/home-$name" \
    timeout 300 "$bin/kestrum" -disable-launcher -set-setting "Environment/Build/Show Command Lines=Yes" \
    -set-setting "Environment/Build/Find Error After Build=No" "$file" >"$work/$name.out" 2>"$work/$name.err" \
    || fail "kestrum ($name) ended with $?"
}

case $example in
helloc)
  kxp=helloc.kxp solution=HelloC memory="Memory Usage" outputs="HelloC Debug/HelloC.kxx|HelloC Debug/main.kxo"
  ;;
blinklib)
  # The active project, the first, is the library: Build Project shows no memory use for it.
  kxp=blinklib.kxp solution=BlinkLib memory="Build up to date" outputs="delay/Delay Debug/Delay.kxa|blink/Blink Debug/Blink.kxx|blink/Blink Debug/Blink.hex"
  ;;
*) fail "no such example $example" ;;
esac

cp -r "$source/examples/$example" "$work/ide"

# Build Solution, then Build Project (F7), which is up to date and shows the memory use of a
# program.
ide build "$work/ide/$kxp" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
print @main windowTitle
print KestStatusBar currentMessage
key Alt+F7
until 120000 #Build_Log treeText Build
print #Build_Log treeText
key F7
until 120000 #Build_Log treeText $memory
print #Build_Log treeText
close
STEPS
grep -q "^@main.windowTitle=$solution - " "$work/build.out" || fail "the window title does not name the solution"
grep -qxF "KestStatusBar.currentMessage=Solution \"$kxp\" opened" "$work/build.out" || fail "the status bar does not name the solution"
grep -q "^  Compiling\|^  Assembling" "$work/build.out" || fail "the log shows no build steps"
grep -q "^    .*/bin/\(mccomp\|has\) " "$work/build.out" || fail "the log shows no command line"
grep -q "^Build complete" "$work/build.out" || fail "the build did not complete"
grep -q "^$memory" "$work/build.out" || fail "Build Project showed no \"$memory\""

# projmake, rebuilding the same solution in the same place and configuration, makes the same files.
old_ifs=$IFS
IFS='|'
for output in $outputs; do
  [ -f "$work/ide/$output" ] || { ls -R "$work/ide"; fail "the IDE made no $output"; }
  mkdir -p "$(dirname "$work/made/$output")"
  cp "$work/ide/$output" "$work/made/$output"
done
IFS=$old_ifs
(cd "$work/ide" && TARVEX_ROOT_USER_DIR="$work/home-projmake" "$bin/projmake" -rebuild -config Debug "$kxp" \
  >"$work/projmake.out" 2>"$work/projmake.err") || fail "projmake failed"
IFS='|'
for output in $outputs; do
  cmp "$work/made/$output" "$work/ide/$output" || fail "$output differs from projmake's"
done
IFS=$old_ifs

if [ "$example" = blinklib ]; then
  # The library is archived before the program that links it.
  archived=$(grep -n "^  Archiving 'Delay.kxa'" "$work/build.out" | head -n 1 | cut -d: -f1)
  linked=$(grep -n "^  Linking 'Blink.kxx'" "$work/build.out" | head -n 1 | cut -d: -f1)
  [ -n "$archived" ] && [ -n "$linked" ] && [ "$archived" -lt "$linked" ] || fail "Delay was not built before Blink"
fi

if [ "$example" = helloc ]; then
  (cd "$work/ide" && TARVEX_ROOT_USER_DIR="$work/home-run" "$bin/tgtrun" -quiet -target sim -solution "$kxp" \
    -project HelloC -config Debug -serve </dev/null >"$work/run.out" 2>"$work/run.err") || [ $? -eq 3 ] || fail "tgtrun failed"
  grep -q "Hello from C on the MSP430 simulator" "$work/run.out" || fail "the program did not print"
  grep -q "3 squared is 9" "$work/run.out" || fail "the program did not finish"

  # Line 11 loses its semicolon: the compiler reports the error there or on the next line.
  sed -i '11s/;$//' "$work/ide/main.c"
  # The user mends it where the error item led: the ";" goes back at the end of line 11.
  ide error "$work/ide/$kxp" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
key Alt+F7
until 120000 #Build_Log treeText Build failed
print #Build_Log treeText
print #Build_Log summaryText
key F4
wait 500
print #Build_Log selectedText
print @focus windowTitle
print @focus statusText
${shots:+shot ide-build-error}
key Up
key End
type ;
key Ctrl+S
wait 200
key Alt+F7
until 120000 #Build_Log treeText Build complete
print #Build_Log treeText
visible #Build_Log
key Home
wait 300
${shots:+shot ide-solution-open}
key Ctrl+F7
until 120000 #Build_Log summaryText Build
print #Build_Log treeText
close
STEPS
  grep -q "^#Build_Log.summaryText=Build failed: .*1 Error" "$work/error.out" || fail "the broken build did not fail with its count"
  grep -q "^#Build_Log.selectedText=.*expecting ';'" "$work/error.out" || fail "the error item is not selected"
  grep -q "^@focus.windowTitle=main.c" "$work/error.out" || fail "main.c is not the focused editor"
  grep -q "^@focus.statusText=Ln 12 " "$work/error.out" || fail "the editor is not at the error's line"
  grep -q "^Build complete" "$work/error.out" || fail "the mended program did not build"
  # Compile (Ctrl+F7) compiles the file of the focused editor, and only that.
  sed -n '/^Build complete/,$p' "$work/error.out" | sed -n '/^#Build_Log.treeText=/,$p' >"$work/compile.out"
  grep -q "Compiling 'main.c'" "$work/compile.out" || fail "Compile did not compile main.c"
  if grep -q "Linking\|Assembling" "$work/compile.out"; then fail "Compile did more than compile main.c"; fi
fi
echo ok

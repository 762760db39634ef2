#!/bin/sh
# A solution file that cannot be parsed opens nothing: the build log shows "Project load failed"
# with the reported error, a message box names the file and the error, the file opens in an
# editor at the line of the fault, and the IDE goes on without a solution.
# Usage: solution-damaged.sh <kestrum> [screenshot directory]
set -eu
kestrum=$1
shots=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} TARVEX_UI_DEBUG=1 XDG_RUNTIME_DIR="$work/run" TARVEX_ROOT_USER_DIR="$work/home"
mkdir -m 700 "$work/run"
printf '<!DOCTYPE Kestrum_Project_File>\n<solution Name="Broken">\n  <project Name="A">\n  </projekt>\n</solution>\n' \
  >"$work/broken.kxp"
cat >"$work/steps" <<STEPS
wait 500
print message-box-text text
key Return
wait 300
print @main windowTitle
print #Build_Log treeText
print \$code-edit statusText
close
STEPS
TARVEX_GUI_STEPS="$work/steps" TARVEX_SCREENSHOT_DIR="${shots:-$work}" "$kestrum" -disable-launcher "$work/broken.kxp" >"$work/out" 2>"$work/err" \
  || { echo "kestrum ended with $?"; cat "$work/out" "$work/err"; exit 1; }
grep -q "^message-box-text.text=The project file '$work/broken.kxp' is invalid." "$work/out" \
  || { echo "no message with the file:"; cat "$work/out"; exit 1; }
grep -q "^The reported error is '.\+'$" "$work/out" || { echo "no reported error in the box:"; cat "$work/out"; exit 1; }
grep -q "^#Build_Log.treeText=Project load failed" "$work/out" || { echo "no load failure in the build log:"; cat "$work/out"; exit 1; }
grep -q "^  Reported error: " "$work/out" || { echo "no reported error in the build log:"; cat "$work/out"; exit 1; }
grep -qF '$code-edit.statusText=Ln 4 ' "$work/out" || { echo "the file is not open at the faulty line:"; cat "$work/out"; exit 1; }
if grep -q "^@main.windowTitle=Broken" "$work/out"; then echo "the damaged solution is half open"; cat "$work/out"; exit 1; fi
if grep -q "ready to use" "$work/out"; then echo "the damaged solution was reported as loaded"; cat "$work/out"; exit 1; fi

# For the picture: the same file opened from File > Open Solution while a sound solution is open
# (its layout puts the Output window beside the box, not under it), so that the box stands over
# the build log's "Project load failed" group and both show (load-error).
if [ -n "$shots" ]; then
  mkdir "$work/sound"
  printf '<!DOCTYPE Kestrum_Project_File>\n<solution Name="Sound">\n  <project Name="A">\n    <file file_name="a.s" />\n  </project>\n</solution>\n' \
    >"$work/sound/sound.kxp"
  printf '        .text\n' >"$work/sound/a.s"
  cat >"$work/shot-steps" <<STEPS
until 30000 @main windowTitle Sound
until 60000 @main updatesEnabled true
wait 500
later call @main fileOpenSolutionClicked
until 10000 @modal windowTitle Open Solution
wait 300
type $work/broken.kxp
key Return
until 10000 message-box-text text is invalid
wait 1000
print #Build_Log treeText
shot load-error @main @screen
key Return
wait 300
close
STEPS
  TARVEX_GUI_STEPS="$work/shot-steps" TARVEX_SCREENSHOT_DIR="$shots" "$kestrum" -disable-launcher \
    -set-setting "Environment/Load Last Project On Startup=No" "$work/sound/sound.kxp" >"$work/shot-out" 2>"$work/shot-err" \
    || { echo "kestrum (load-error picture) ended with $?"; cat "$work/shot-out" "$work/shot-err"; exit 1; }
  grep -q "^#Build_Log.treeText=Project load failed" "$work/shot-out" \
    || { echo "no load failure in the build log behind the picture's box:"; cat "$work/shot-out"; exit 1; }
fi
echo ok

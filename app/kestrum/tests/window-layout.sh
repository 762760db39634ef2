#!/bin/sh
# The window's place and layout across runs over one user directory: the first start takes
# the screen (maximized; the offscreen screen is 800x800), a normal window placed for a run is
# kept at exit and the next run comes up with it, and the splitters' sizes come back as they
# were left.
# Usage: window-layout.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 XDG_RUNTIME_DIR="$work/run" TARVEX_SCREENSHOT_DIR="$work"
mkdir -m 700 "$work/run"
printf 'int main(void)\n{\n    return 0;\n}\n' >"$work/main.c"

# The size of a shot of the main window: the PNG header's width and height.
shot_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d %d\n", $3 * 256 + $4, $7 * 256 + $8 }'
}
run() {
  name=$1
  shift
  printf 'wait 200\nshot %s\nclose\n' "$name" >"$work/steps.txt"
  TARVEX_GUI_STEPS="$work/steps.txt" "$kestrum" -disable-launcher -rootuserdir "$work/home" \
    -set-setting "Environment/Splash Screen=0" "$@" "$work/main.c" 2>"$work/$name.txt" \
    || { echo "$name run failed:"; cat "$work/$name.txt"; exit 1; }
  [ -s "$work/$name.png" ] || { echo "$name: no shot"; cat "$work/$name.txt"; exit 1; }
}
splitters() {
  settings=$(find "$work/home" -name settings.xml | head -n 1)
  [ -n "$settings" ] || { echo "no settings.xml written"; exit 1; }
  grep 'Splitters/' "$settings" | sort
}

run first
set -- $(shot_size "$work/first.png")
[ "$1" -ge 760 ] && [ "$2" -ge 760 ] || { echo "the first start is ${1}x${2} on an 800x800 screen"; exit 1; }

run placed -set-setting "Environment/Main Window/State=Normal" -set-setting "Environment/Main Window/Geometry=30,20,700,560"
set -- $(shot_size "$work/placed.png")
[ "$1" -eq 700 ] && [ "$2" -eq 560 ] || { echo "the geometry given was not taken: ${1}x${2}"; exit 1; }
splitters >"$work/placed-splitters.txt"
[ -s "$work/placed-splitters.txt" ] || { echo "no splitter sizes kept"; exit 1; }

run again
set -- $(shot_size "$work/again.png")
[ "$1" -eq 700 ] && [ "$2" -eq 560 ] || { echo "the geometry did not survive the restart: ${1}x${2}"; exit 1; }
splitters >"$work/again-splitters.txt"
cmp -s "$work/placed-splitters.txt" "$work/again-splitters.txt" \
  || { echo "the splitter sizes changed over a restart:"; diff "$work/placed-splitters.txt" "$work/again-splitters.txt"; exit 1; }
echo ok

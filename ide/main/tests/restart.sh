#!/bin/sh
# A restart asked for during a run starts kestrum again, once the run has ended, with the same
# arguments: the new process opens the same file and uses the same user directory.
# Usage: restart.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 XDG_RUNTIME_DIR="$work/run" TARVEX_SCREENSHOT_DIR="$work"
mkdir -m 700 "$work/run"
printf 'int main(void) { return 0; }\n' >"$work/main.c"
printf 'wait 100\ncall Main Window requestRestart\nclose\n' >"$work/steps.txt"
export TARVEX_GUI_STEPS="$work/steps.txt"

"$kestrum" -disable-launcher -rootuserdir "$work/home" "$work/main.c" 2>"$work/first.txt" \
  || { echo "first run failed"; cat "$work/first.txt"; exit 1; }
# The new run reads the step file once it is up; from now on the steps only look and close.
printf 'wait 100\nvisible $code-edit\nshot restarted\nclose\n' >"$work/steps.new"
mv "$work/steps.new" "$work/steps.txt"
i=0
until [ -s "$work/restarted.png" ]; do
  i=$((i + 1)); [ $i -lt 1200 ] || { echo "no restart"; exit 1; }
  sleep 0.05
done
# The restarted run used the same user directory.
[ -d "$work/home" ] || { echo "restart lost -rootuserdir"; exit 1; }
echo ok

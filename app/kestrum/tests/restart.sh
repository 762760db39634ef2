#!/bin/sh
# A restart asked for during a run starts kestrum again, once the run has ended, with the same
# arguments: the new process opens the same file.
# Usage: restart.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 XDG_RUNTIME_DIR="$work/run" TARVEX_SCREENSHOT_DIR="$work"
mkdir -m 700 "$work/run"
printf 'int main(void) { return 0; }\n' >"$work/main.c"
# The first run has read its steps once its first shot exists; only then are the steps of the
# restarted run put in their place, so the restarted run never asks for a restart itself.
printf 'shot first-up\nwait 5000\ncall Main Window requestRestart\nclose\n' >"$work/steps.txt"
export TARVEX_GUI_STEPS="$work/steps.txt"

"$kestrum" -disable-launcher -rootuserdir "$work/home" "$work/main.c" 2>"$work/first.txt" &
first=$!
i=0
until [ -s "$work/first-up.png" ]; do
  i=$((i + 1)); [ $i -lt 1200 ] || { echo "first run never came up"; cat "$work/first.txt"; exit 1; }
  sleep 0.05
done
printf 'wait 100\nvisible $code-edit\nshot restarted\nclose\n' >"$work/steps.new"
mv "$work/steps.new" "$work/steps.txt"
wait "$first" || { echo "first run failed"; cat "$work/first.txt"; exit 1; }
first=
i=0
until [ -s "$work/restarted.png" ]; do
  i=$((i + 1)); [ $i -lt 1200 ] || { echo "no restart"; exit 1; }
  sleep 0.05
done
# The restarted process still writes its settings into the work directory while it closes:
# the directory goes only once it has ended.
i=0
while pgrep -f "$work/main.c" >/dev/null; do
  i=$((i + 1)); [ $i -lt 1200 ] || { echo "the restarted run never ended"; exit 1; }
  sleep 0.05
done
echo ok

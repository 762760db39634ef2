#!/bin/sh
# A second start with a source file while the IDE runs hands the file to the running instance
# and ends with status 0 without a window; an IDE on another user directory is not disturbed.
# Usage: second-instance.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
first=
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 TARVEX_ROOT_USER_DIR="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
printf 'int main(void) { return 0; }\n' >"$work/main.c"

# The first instance is ready once its event loop runs: its socket exists before its window is
# built, and a loaded machine can keep it from answering for longer than a second start waits.
printf 'print @main updatesEnabled\nwait 120000\nclose\n' >"$work/first-steps.txt"
TARVEX_GUI_STEPS="$work/first-steps.txt" "$kestrum" -disable-launcher >"$work/first-out.txt" 2>"$work/first.txt" &
first=$!
i=0
until [ -n "$(find "$work/run" -type s 2>/dev/null)" ] && grep -q "updatesEnabled" "$work/first-out.txt"; do
  i=$((i + 1)); [ $i -lt 1200 ] || { echo "first instance never listened"; cat "$work/first.txt"; exit 1; }
  kill -0 "$first" 2>/dev/null || { echo "first instance ended"; cat "$work/first.txt"; exit 1; }
  sleep 0.05
done

# No step file: a window of its own would never close, so the test would time out.
status=0
"$kestrum" -disable-launcher "$work/main.c" 2>"$work/second.txt" || status=$?
[ "$status" -eq 0 ] || { echo "second start: status $status"; cat "$work/second.txt"; exit 1; }
i=0
until grep -qF "handed over by a second start: \"$work/main.c\"" "$work/first.txt"; do
  i=$((i + 1)); [ $i -lt 400 ] || { echo "the first instance got nothing:"; cat "$work/first.txt"; exit 1; }
  sleep 0.05
done

# With multiple instances permitted a solution opens in a window of its own; a source file
# still goes to the running IDE.
printf '<!DOCTYPE Kestrum_Project_File>\n<solution Name="MyApp" target="9" version="2" />\n' >"$work/my.app.kxp"
printf 'wait 100\nvisible Main Window\nclose\n' >"$work/own-steps.txt"
TARVEX_GUI_STEPS="$work/own-steps.txt" "$kestrum" -disable-launcher -permit-multiple-kest-instances \
  "$work/my.app.kxp" 2>"$work/own.txt" || { echo "permitted solution start:"; cat "$work/own.txt"; exit 1; }
grep -qF "my.app.kxp" "$work/first.txt" && { echo "the solution went to the running IDE"; exit 1; }
printf 'int f(void);\n' >"$work/util.c"
"$kestrum" -disable-launcher -permit-multiple-kest-instances "$work/util.c" 2>"$work/permitted.txt" \
  || { echo "permitted source start:"; cat "$work/permitted.txt"; exit 1; }
i=0
until grep -qF "handed over by a second start: \"$work/util.c\"" "$work/first.txt"; do
  i=$((i + 1)); [ $i -lt 400 ] || { echo "the source file was not handed over:"; cat "$work/first.txt"; exit 1; }
  sleep 0.05
done

# Another user directory is another setup: it starts its own window (and closes it).
printf 'wait 100\nvisible Main Window\nclose\n' >"$work/other-steps.txt"
TARVEX_ROOT_USER_DIR="$work/other" TARVEX_GUI_STEPS="$work/other-steps.txt" "$kestrum" -disable-launcher \
  2>"$work/other.txt" || { echo "other user directory:"; cat "$work/other.txt"; exit 1; }

kill "$first"
wait "$first" 2>/dev/null || true
first=
echo ok

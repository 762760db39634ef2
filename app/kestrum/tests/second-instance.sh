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

# Hands a source file to the running instance: the later start ends with status 0 and no window
# of its own, and the first instance logs the file. A first instance too busy to answer within
# the hand-over's time (a loaded machine) makes the later start open its own window and say so;
# that window closes by its steps and the hand-over is tried again.
printf 'until 60000 @main updatesEnabled true\nwait 300\nclose\n' >"$work/fallback-steps.txt"
handover() {
  file=$1; shift
  tries=0
  while :; do
    status=0
    TARVEX_GUI_STEPS="$work/fallback-steps.txt" "$kestrum" -disable-launcher "$@" "$file" 2>"$work/later.txt" || status=$?
    [ "$status" -eq 0 ] || { echo "later start with $file: status $status"; cat "$work/later.txt"; exit 1; }
    grep -qF "did not answer" "$work/later.txt" || break
    tries=$((tries + 1)); [ $tries -lt 5 ] || { echo "the running instance never answered:"; cat "$work/later.txt"; exit 1; }
  done
  i=0
  until grep -qF "handed over by a second start: \"$file\"" "$work/first.txt"; do
    i=$((i + 1)); [ $i -lt 400 ] || { echo "the first instance did not get $file:"; cat "$work/first.txt"; exit 1; }
    sleep 0.05
  done
}
handover "$work/main.c"

# With multiple instances permitted a solution opens in a window of its own; a source file
# still goes to the running IDE. A window of its own closes once its load has ended (a close that
# came while it loaded, on a loaded machine, left it open).
printf '<!DOCTYPE Kestrum_Project_File>\n<solution Name="MyApp" target="9" version="2" />\n' >"$work/my.app.kxp"
printf 'until 60000 @main windowTitle MyApp\nuntil 60000 @main updatesEnabled true\nwait 300\nvisible Main Window\nclose\n' >"$work/own-steps.txt"
TARVEX_GUI_STEPS="$work/own-steps.txt" "$kestrum" -disable-launcher -permit-multiple-kest-instances \
  "$work/my.app.kxp" 2>"$work/own.txt" || { echo "permitted solution start:"; cat "$work/own.txt"; exit 1; }
grep -qF "my.app.kxp" "$work/first.txt" && { echo "the solution went to the running IDE"; exit 1; }
printf 'int f(void);\n' >"$work/util.c"
handover "$work/util.c" -permit-multiple-kest-instances

# Another user directory is another setup: it starts its own window (and closes it).
printf 'until 60000 @main updatesEnabled true\nwait 300\nvisible Main Window\nclose\n' >"$work/other-steps.txt"
TARVEX_ROOT_USER_DIR="$work/other" TARVEX_GUI_STEPS="$work/other-steps.txt" "$kestrum" -disable-launcher \
  2>"$work/other.txt" || { echo "other user directory:"; cat "$work/other.txt"; exit 1; }

kill "$first"
wait "$first" 2>/dev/null || true
first=
echo ok

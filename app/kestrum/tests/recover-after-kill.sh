#!/bin/sh
# kestrum killed (SIGKILL) after typing into a file leaves its recovery copy; the next start
# offers "Recover File", Recover brings the typed text back, and saving writes exactly it.
# Usage: recover-after-kill.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 TARVEX_ROOT_USER_DIR="$work/home"

printf 'int main(void)\n{\n    return 0;\n}\n' >"$work/main.c"
typed='/* typed before the crash; ok */'
printf '%sint main(void)\n{\n    return 0;\n}\n' "$typed" >"$work/expected.c"

# The recovery timer's expiry writes the copy; the process then dies without any clean-up.
cat >"$work/first-steps.txt" <<STEPS
wait 200
click \$code-edit
key Ctrl+Home
type $typed
call \$code-edit autoRecoveryTimeout
wait 600000
STEPS
TARVEX_GUI_STEPS="$work/first-steps.txt" "$kestrum" -disable-launcher "$work/main.c" &
pid=$!
i=0
while [ $i -lt 600 ]; do
  found=$(find "$work/home" -path '*/backups/*' -name main.c -type f 2>/dev/null | head -n 1)
  if [ -n "$found" ] && cmp -s "$found" "$work/expected.c"; then break; fi
  i=$((i + 1))
  sleep 0.1
done
[ -n "$found" ] && cmp -s "$found" "$work/expected.c" || { echo "no recovery copy of the typed text"; exit 1; }
case "$found" in
  */backups/"$(printf '%s' "$work" | md5sum | cut -d' ' -f1)"/main.c) ;;
  *) echo "copy in the wrong place: $found"; exit 1 ;;
esac
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
cmp -s "$work/main.c" "$work/expected.c" && { echo "the file itself was written"; exit 1; }
[ -f "$found" ] || { echo "the copy went with the killed process"; exit 1; }

# Next start: the question comes up, Recover is its first button, then the file is saved.
cat >"$work/second-steps.txt" <<'STEPS'
wait 300
visible button1
click button1
wait 200
call $code-edit save
quit
STEPS
TARVEX_GUI_STEPS="$work/second-steps.txt" "$kestrum" -disable-launcher "$work/main.c"
cmp "$work/main.c" "$work/expected.c" || { echo "recovered text differs:"; cat "$work/main.c"; exit 1; }
[ ! -e "$found" ] || { echo "the copy outlived the save"; exit 1; }
echo "recovered"

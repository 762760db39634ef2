#!/bin/sh
# The Downloads window in kestrum against a local HTTP server: a finished, a failed, a resumed
# (the server breaks off the first answer, the item goes on from its ".part" file, as the
# network log traces) and a running download; after a restart the window shows the finished
# rows in the same order, and after a second restart, with one more download on top, still;
# Clear History empties it for good.
# Usage: downloads-window.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

mkdir "$work/served"
python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 7 + (i >> 8)) & 255 for i in range(200000)))" >"$work/served/r.bin"
head -c 60000 "$work/served/r.bin" >"$work/served/s.bin"
head -c 5000 "$work/served/r.bin" >"$work/served/ok.bin"
head -c 7000 "$work/served/r.bin" >"$work/served/ok2.bin"
/usr/bin/python3 "$source/ide/downloads/tests/data/httpserver.py" "$work/served" >"$work/server.port" 2>"$work/server.log" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/server.port" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/server.port")
[ -n "$port" ] || fail "the HTTP server did not start"
base="http://127.0.0.1:$port"
window='$ide_downloads_window'

run_kestrum() {
  TARVEX_GUI_STEPS="$work/$1.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
    timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
    -set-setting "Environment/Internet/Enable Debugging=Yes" -set-setting "Environment/Internet/Check Packages=No" \
    -set-setting "Environment/Internet/Check Updates=No" -set-setting "Environment/Internet/RSS Update=No" \
    -packagesdir "$work/packages" >"$work/$1.out" 2>"$work/$1.err" || fail "kestrum ($1) ended with $?"
  if grep -q "^step: " "$work/$1.err"; then fail "a step of $1 failed"; fi
}

rows() {
  sed -n "/^\\$window.rowText=/,/^[^ ]*\\.[A-Za-z]*=/p" "$work/$1.out" | sed "s/^\\$window.rowText=//" \
    | grep ' | ' >"$work/$1.rows" || true
}

cat >"$work/first.steps" <<STEPS
until 30000 @main updatesEnabled true
wait 300
focus $window
set $window requestedDownload $base/files/ok.bin
set $window requestedDownload $base/status/404
set $window requestedDownload $base/flaky/r.bin
until 30000 $window runningCount 0
set $window requestedDownload $base/slow/s.bin
until 30000 $window rowText remaining
${shots:+set $window minimumWidth 560}
${shots:+set $window minimumHeight 330}
${shots:+wait 300}
${shots:+shot downloads $window}
until 60000 $window runningCount 0
print $window rowText
print #Network_Log treeText
close
STEPS
run_kestrum first
rows first
[ "$(wc -l <"$work/first.rows")" -eq 4 ] || fail "four rows expected: $(cat "$work/first.rows")"
grep -q '^404 | .' "$work/first.rows" || fail "the failed download shows no error"
grep -q '^s\.bin | .* 127\.0\.0\.1$' "$work/first.rows" || fail "the slow download did not finish"
grep -q "retrying download: $base/flaky/r.bin (from [1-9]" "$work/first.out" \
  || fail "the interrupted download did not resume from its partial file"
cmp -s "$work/served/r.bin" "$work/packages/downloads/r.bin" || fail "the resumed file differs"
[ ! -e "$work/packages/downloads/404" ] || fail "the failed download left a file"

cat >"$work/second.steps" <<STEPS
until 30000 @main updatesEnabled true
wait 300
focus $window
print $window rowText
set $window requestedDownload $base/files/ok2.bin
until 30000 $window runningCount 0
wait 200
close
STEPS
run_kestrum second
rows second
grep -v '^404 | ' "$work/first.rows" >"$work/first.kept"
cmp -s "$work/first.kept" "$work/second.rows" || fail "the history came back in another order: $(cat "$work/second.rows")"

cat >"$work/third.steps" <<STEPS
until 30000 @main updatesEnabled true
wait 300
focus $window
print $window rowText
close
STEPS
# Clear History empties the window and the stored history; the files stay.
cat >"$work/fourth.steps" <<STEPS
until 30000 @main updatesEnabled true
wait 300
focus $window
call downloads-list-view clearHistory
close
STEPS
cat >"$work/fifth.steps" <<STEPS
until 30000 @main updatesEnabled true
wait 300
focus $window
print $window runningCount
print $window rowText
close
STEPS
run_kestrum third
rows third
{ grep '^ok2\.bin | ' "$work/third.rows" | head -n 1; cat "$work/first.kept"; } >"$work/expected.rows"
cmp -s "$work/expected.rows" "$work/third.rows" || fail "after two restarts: $(cat "$work/third.rows")"
head -n 1 "$work/third.rows" | grep -q '^ok2\.bin | ' || fail "the newest download is not on top"
run_kestrum fourth
run_kestrum fifth
rows fifth
[ ! -s "$work/fifth.rows" ] || fail "the cleared history came back: $(cat "$work/fifth.rows")"
grep -qx "$window.rowText=" "$work/fifth.out" || fail "the window is not empty after Clear History"
[ -f "$work/packages/downloads/ok2.bin" ] || fail "clearing the history removed a file"
echo "downloads window: rows, resume and history in order across restarts"

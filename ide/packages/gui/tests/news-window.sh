#!/bin/sh
# The news window in kestrum: a feed served on 127.0.0.1 is fetched through the run's download
# list into the news, and its items are shown.
# Usage: news-window.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

mkdir "$work/served"
cp "$source/ide/downloads/tests/data/feed_rss.xml" "$work/served/tips.rss"
/usr/bin/python3 "$source/ide/downloads/tests/data/httpserver.py" "$work/served" >"$work/server.port" 2>"$work/server.log" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/server.port" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/server.port")
[ -n "$port" ] || fail "the HTTP server did not start"
window='$ide_latest_news_window'

cat >"$work/news.steps" <<STEPS
until 30000 @main updatesEnabled true
wait 300
focus $window
set $window requestedFeed http://127.0.0.1:$port/files/tips.rss
until 30000 $window rowText Clock system
print $window rowText
${shots:+set $window minimumWidth 420}
${shots:+set $window minimumHeight 360}
${shots:+wait 300}
${shots:+shot news $window}
close
STEPS
TARVEX_GUI_STEPS="$work/news.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Internet/Check Packages=No" -set-setting "Environment/Internet/Check Updates=No" \
  -set-setting "Environment/Internet/RSS Update=No" -packagesdir "$work/packages" \
  >"$work/news.out" 2>"$work/news.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/news.err"; then fail "a step failed"; fi
grep -q "Low-power modes" "$work/news.out" || fail "the feed's first item is not shown"
grep -q "Clock system" "$work/news.out" || fail "the feed's second item is not shown"
echo "news window: the served feed is shown"

#!/bin/sh
# A bad command line shows "Command Line Error" with the collected diagnostics and ends with
# status 1 before the user-interface description is read; the box's text also goes to stderr.
# Usage: command-line-error.sh <kestrum> [screenshot directory]
set -eu
kestrum=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 TARVEX_ROOT_USER_DIR="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
export TARVEX_SCREENSHOT_DIR="${2:-$work}"
printf 'wait 100\nshot cmdline-error @modal\nkey Return\n' >"$work/steps.txt"
export TARVEX_GUI_STEPS="$work/steps.txt"

check() {
  expected=$1
  shift
  status=0
  "$kestrum" "$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 1 ]; then
    echo "kestrum $*: status $status, expected 1"; cat "$work/err.txt"; exit 1
  fi
  if ! grep -qF "$expected" "$work/err.txt"; then
    echo "kestrum $*: no \"$expected\" in:"; cat "$work/err.txt"; exit 1
  fi
}

check "kestrum: error: unrecognised option -bogus" -bogus "$work/main.c"
check "kestrum: error: expected argument for option -D" -save-settings-off -D
# The shot shows the box itself.
[ -s "$TARVEX_SCREENSHOT_DIR/cmdline-error.png" ] || { echo "no screenshot of the box"; exit 1; }
# Nothing was set up: no settings were written.
[ ! -e "$work/home" ] || [ -z "$(find "$work/home" -name settings.xml)" ] || { echo "settings written"; exit 1; }
echo ok

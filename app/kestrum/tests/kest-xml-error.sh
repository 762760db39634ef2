#!/bin/sh
# An installation whose bin/kest.xml is missing or not XML cannot build its menus: kestrum says
# so in the configuration-error box and ends with status 1.
# Usage: kest-xml-error.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 TARVEX_ROOT_USER_DIR="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
mkdir -p "$work/inst/bin"
cp "$kestrum" "$work/inst/bin/kestrum"
printf 'wait 100\nkey Return\n' >"$work/steps.txt"
export TARVEX_GUI_STEPS="$work/steps.txt"
message="'kest.xml' user interface configuration file can't be found or isn't valid XML."

for case in missing invalid; do
  [ "$case" = invalid ] && printf '<kest><unclosed>\n' >"$work/inst/bin/kest.xml"
  status=0
  "$work/inst/bin/kestrum" -disable-crash-handler 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 1 ]; then echo "$case kest.xml: status $status, expected 1"; cat "$work/err.txt"; exit 1; fi
  grep -qF "$message" "$work/err.txt" || { echo "$case kest.xml: no message in:"; cat "$work/err.txt"; exit 1; }
done
echo ok

#!/bin/sh
# A settings file that does not parse is set aside and the defaults are used; kestrum says so in
# a message box that names the file, the place of the damage and where the file is kept.
# Usage: settings-damaged.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 TARVEX_ROOT_USER_DIR="$work/home" XDG_RUNTIME_DIR="$work/run"
export TARVEX_SCREENSHOT_DIR="${TARVEX_SCREENSHOT_DIR:-$work/shots}"
mkdir -m 700 "$work/run"
mkdir -p "$work/home"
printf '<!DOCTYPE Tarvex_Settings_File>\n<settings>\n  <setting name="Text Editor/Tab Size">3</settin>\n</settings>\n' \
  >"$work/home/settings.xml"
cat >"$work/steps.txt" <<'STEPS'
until 30000 @modal>message-box-text text settings.xml
print @modal>message-box-text text
shot settings-damaged @modal
key Return
wait 200
visible Main Window
close
STEPS
export TARVEX_GUI_STEPS="$work/steps.txt"
"$kestrum" -disable-launcher -disable-crash-handler >"$work/out.txt" 2>"$work/err.txt" \
  || { echo "kestrum failed:"; cat "$work/err.txt"; exit 1; }
line=$(grep '^@modal>message-box-text.text=' "$work/out.txt" || true)
[ -n "$line" ] || { echo "no message box:"; cat "$work/out.txt" "$work/err.txt"; exit 1; }
case $line in
  *"$work/home/settings.xml:3: "*"kept as $work/home/settings.xml.damaged"*) ;;
  *) echo "the message does not name the file, line and copy: $line"; exit 1 ;;
esac
[ -f "$work/home/settings.xml.damaged" ] || { echo "the damaged file was not kept"; exit 1; }
if grep -q "step:" "$work/err.txt"; then cat "$work/err.txt"; exit 1; fi
echo ok

#!/bin/sh
# -set-setting writes a setting for the run (kept in settings.xml at exit), a malformed one is
# dropped without a word, -save-settings-off leaves the settings files exactly as they were, and
# -rootuserdir also holds the log of the toolkit's messages.
# Usage: settings-options.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
printf 'wait 100\nvisible Main Window\nclose\n' >"$work/steps.txt"
export TARVEX_GUI_STEPS="$work/steps.txt"

"$kestrum" -disable-launcher -rootuserdir "$work/home" -set-setting "Environment/Splash Screen=0" \
  -set-setting "Environment/Status Bar=No=Yes" -set-setting "Text Editor/Tab Size=" 2>"$work/first.txt" || { echo "first run:"; cat "$work/first.txt"; exit 1; }
settings=$(find "$work/home" -name settings.xml | head -n 1)
[ -n "$settings" ] || { echo "no settings.xml written"; exit 1; }
grep -q 'Environment/Splash Screen' "$settings" || { echo "the setting was not kept:"; cat "$settings"; exit 1; }
if grep -q -e "Environment/Status Bar" -e "Text Editor/Tab Size" "$settings"; then echo "a malformed -set-setting was applied"; exit 1; fi

cp "$settings" "$work/before.xml"
# Without TARVEX_UI_DEBUG the toolkit's messages go to the log in the user directory given.
env -u TARVEX_UI_DEBUG "$kestrum" -disable-launcher -rootuserdir "$work/home" -save-settings-off \
  -set-setting "Environment/Splash Screen=2" -set-setting "Text Editor/Tab Size=3" 2>"$work/second.txt" \
  || { echo "second run:"; cat "$work/second.txt"; exit 1; }
cmp -s "$settings" "$work/before.xml" || { echo "-save-settings-off changed settings.xml:"; diff "$work/before.xml" "$settings"; exit 1; }
[ -n "$(find "$work/home" -name kest-ui.log)" ] || { echo "no kest-ui.log under -rootuserdir"; exit 1; }
echo ok

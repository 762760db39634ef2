#!/bin/sh
# Tools > Options on the running IDE: the dialog opens on "Environment", a search narrows its
# pages, the "Status Bar" setting is switched off through its row's drop-down, and OK leaves
# the main window without its status bar and the setting in settings.xml; the next opening
# shows the page the dialog was closed on.
# Usage: options-dialog.sh <kestrum> [screenshot directory]
set -eu
kestrum=$1
shots=${2:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

cat >"$work/options.steps" <<STEPS
until 30000 @main updatesEnabled true
wait 300
print KestStatusBar visible
popup Menu-Tools
wait 200
modal O
until 5000 \$ide_environment_options_dialog visible true
wait 300
${shots:+shot ide-options \$ide_environment_options_dialog}
print \$ide_environment_options_dialog windowTitle
focus environment-options-search
type show the status bar at the bottom
wait 200
click edit-toolbutton:flat
until 30000 choice-list visible true
wait 200
key Up
key Return
wait 200
call \$ide_environment_options_dialog accept
until 5000 KestStatusBar visible false
print KestStatusBar visible
later call @main viewEditorProperties
until 5000 \$ide_environment_options_dialog visible true
call \$ide_environment_options_dialog reject
wait 300
later call @main toolOptionsClicked
until 5000 \$ide_environment_options_dialog visible true
print \$ide_environment_options_dialog currentPage
call \$ide_environment_options_dialog reject
wait 300
close
STEPS
TARVEX_GUI_STEPS="$work/options.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 120 "$kestrum" -disable-launcher >"$work/options.out" 2>"$work/options.err" || fail "kestrum ended with $?"
grep -q "^step:" "$work/options.err" && fail "a step failed"
grep -qxF "KestStatusBar.visible=true" "$work/options.out" || fail "the status bar was not shown at the start"
grep -qxF '$ide_environment_options_dialog.windowTitle=Options' "$work/options.out" || fail "no Options dialog"
grep -qxF "KestStatusBar.visible=false" "$work/options.out" || fail "the status bar stayed after OK"
grep -qxF '$ide_environment_options_dialog.currentPage=Text Editor' "$work/options.out" \
  || fail "the dialog did not open on the page it was closed on"
settings=$(find "$work/home" -name settings.xml -path "*v3*" | head -n 1)
[ -n "$settings" ] || fail "no settings.xml written"
python3 - "$settings" <<'PY' || fail "the setting is not in settings.xml"
import sys
text = open(sys.argv[1], encoding="utf-8").read()
assert "Environment/Status Bar" in text, text
PY
echo "options dialog: the change took effect and was stored"

#!/bin/sh
# A formatting style chosen in Tools > Options: "Linux" picked in the Formatting Style row's
# drop-down loads that style of the installation's styles.xml into the formatting settings,
# which settings.xml then holds (tabs of 8, the Linux braces).
# Usage: formatting-style.sh <kestrum>
set -eu
kestrum=$1
. "$(dirname "$0")/solution-common.sh"

cat >"$work/style.steps" <<'STEPS'
until 30000 @main updatesEnabled true
wait 300
popup Menu-Tools
wait 200
modal O
until 5000 $ide_environment_options_dialog visible true
wait 300
focus environment-options-search
type based on a named standard.
wait 200
click edit-toolbutton:flat
until 30000 choice-list visible true
wait 200
key Down
key Down
key Return
wait 200
call $ide_environment_options_dialog accept
wait 500
close
STEPS
TARVEX_GUI_STEPS="$work/style.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 120 "$kestrum" -disable-launcher >"$work/style.out" 2>"$work/style.err" || fail "kestrum ended with $?"
grep -q "^step:" "$work/style.err" && fail "a step failed"
settings=$(find "$work/home" -name settings.xml -path "*v3*" | head -n 1)
[ -n "$settings" ] || fail "no settings.xml written"
python3 - "$settings" <<'PY' || fail "the style's options are not in settings.xml"
import sys
import xml.dom.minidom
stored = {e.getAttribute("name"): e.firstChild.data if e.firstChild else ""
          for e in xml.dom.minidom.parse(sys.argv[1]).getElementsByTagName("setting")}
expected = {"Text Editor/FormattingStyle": "Linux", "Text Editor/Formatting/BreakBeforeBraces": "Linux",
            "Text Editor/Formatting/IndentWidth": "8", "Text Editor/Formatting/UseTab": "Always"}
for key, value in expected.items():
    assert stored.get(key) == value, (key, stored.get(key))
PY
echo "formatting style: Linux loaded into the formatting settings"

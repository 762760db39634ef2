#!/bin/sh
# The embedded flavour's editors colour SVF and STAPL files besides the standard languages: an
# SVF file named on the command line opens coloured; the host flavour's editor leaves it plain.
# Usage: embedded-languages.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"
printf '! a boundary scan\nSIR 8 TDI (FF);\nRUNTEST 10 TCK;\n' >"$work/scan.svf"
printf 'wait 300\nprint @focus coloured\nclose\n' >"$work/steps.txt"

coloured() {
  TARVEX_GUI_STEPS="$work/steps.txt" "$kestrum" -disable-launcher -noclang -rootuserdir "$work/home-$1" \
    -set-setting "Environment/Splash Screen=0" "$@" "$work/scan.svf" 2>"$work/err.txt" | grep '^@focus.coloured=' \
    || { echo "no answer:"; cat "$work/err.txt"; exit 1; }
}
answer=$(coloured embedded)
[ "$answer" = "@focus.coloured=true" ] || { echo "the embedded flavour left the SVF file plain: $answer"; exit 1; }
answer=$(coloured host -host -gcc)
[ "$answer" = "@focus.coloured=false" ] || { echo "the host flavour coloured an SVF file: $answer"; exit 1; }
echo "embedded-languages: ok"

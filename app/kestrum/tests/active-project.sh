#!/bin/sh
# The Build toolbar's selectors on a copy of BlinkLib: the active-project box and the
# build-configuration box are shown; choosing Blink in the project box makes it the active
# project; making Delay active in the explorer puts Delay back in the box.
# Usage: active-project.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"

cp -r "$source/examples/blinklib" "$work/blinklib"
cat >"$work/active.steps" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
wait 300
visible build-active-project-combo:flat
visible build-configuration-combo:flat
print build-active-project-combo:flat currentText
print build-configuration-combo:flat currentText
set @main activeProject Delay
wait 200
click build-active-project-combo:flat
wait 300
key Home
wait 100
key Return
wait 300
print build-active-project-combo:flat currentText
print @main activeProject
${shots:+shot build-toolbar BuildToolbar}
select ProjectListView Project ‘Delay’
call \$ide_project_explorer setActiveProject
wait 300
print build-active-project-combo:flat currentText
STEPS
cat >>"$work/active.steps" <<'STEPS'
close
STEPS
TARVEX_GUI_STEPS="$work/active.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 300 "$bin/kestrum" -disable-launcher "$work/blinklib/blinklib.kxp" \
  >"$work/active.out" 2>"$work/active.err" || { cat "$work/active.err" >&2; fail "kestrum ended with $?"; }
cat "$work/active.out"
grep -q "^step:" "$work/active.err" && { cat "$work/active.err" >&2; fail "a step failed"; }
[ "$(grep -c '^build-active-project-combo:flat.currentText=' "$work/active.out")" = 3 ] || fail "the project box was not read three times"
grep -qxF "build-configuration-combo:flat.currentText=Debug" "$work/active.out" \
  || fail "the configuration box does not show the active configuration"
grep '^build-active-project-combo:flat.currentText=' "$work/active.out" | sed -n 2p | grep -qxF "build-active-project-combo:flat.currentText=Blink" \
  || fail "choosing Blink in the project box did not show it"
grep -qxF "@main.activeProject=Blink" "$work/active.out" || fail "choosing Blink in the project box did not make it active"
grep '^build-active-project-combo:flat.currentText=' "$work/active.out" | tail -1 \
  | grep -qxF "build-active-project-combo:flat.currentText=Delay" \
  || fail "the project box does not follow the project the explorer made active"
echo "active project: the toolbar's box chooses it and follows the explorer"

#!/bin/sh
# The EEM windows' settings kept in the solution's session, as a user sets them in kestrum: the
# debug demo debugged on the vendor-library target over the suite's stand-in library; the state
# storage switched on in its control dialog, a general clock bit changed in clock control and
# the trigger sequencer enabled in its dialog; the session file holds the three; kestrum started
# again finds them (the dialogs open with them) and keeps them.
# Usage: eem-session.sh <bin directory> <source directory>
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/testing/step-runs.sh"

build_fixture dbgdemo

# The steps up to a stop in main on the vendor-library target (second in the Targets window).
debug_on_the_library() {
  cat <<STEPS
until 30000 @main windowTitle DbgDemo
until 60000 @main updatesEnabled true
wait 300
call \$ide_targets_window setFocus
key Home
key Down
call \$ide_targets_window connectSelectedTargetInterface
wait 500
print @main autoConnectTarget
key F5
until 30000 @main debugState 3
STEPS
}
# Runs kestrum over the demo with the steps of the file.
run() {
  TARVEX_GUI_STEPS="$work/$1.steps" TARVEX_ROOT_USER_DIR="$work/home" \
    timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
    "$work/demo/dbgdemo.kxp" >"$work/$1.out" 2>"$work/$1.err" || fail "kestrum ($1) ended with $?"
  if grep -q "^step: " "$work/$1.err"; then fail "a step of $1 failed"; fi
}
# The attributes of the session file's EEM elements, one element a line.
kept() {
  grep -o '<EEM\(Registers\|StateStorage\|Triggers\) [^>]*>' "$work/demo/dbgdemo.kxs" | sort
}

{
  debug_on_the_library
  cat <<STEPS
later call \$msp430_ide_eem_state_storage_window showStateStorageControlDialog
until 10000 @modal windowTitle State Storage
focus @modal
print @focus text
key Space
key Return
wait 300
later call \$msp430_ide_eem_window showClockControlDialog
until 10000 @modal windowTitle Clock Control
focus @modal
focus clock-control-list
key Home
key Down
key Space
key Return
wait 300
later call \$msp430_eem_trigger_sequencer_window showSequencerControlDialog
until 10000 @modal windowTitle Trigger Sequencer
focus @modal
key Space
key Return
wait 300
call @main debugStopClicked
wait 500
close
STEPS
} >"$work/set.steps"
run set
[ "$(grep '^@main.autoConnectTarget=' "$work/set.out")" = "@main.autoConnectTarget=MSP430 DLL Interface" ] \
  || fail "not on the vendor-library target"
[ "$(grep '^@focus.text=' "$work/set.out")" = "@focus.text=Enable" ] || fail "the state storage dialog was not the one changed"
first=$(kept)
# Clock control starts from 0x2E with no module bits; state storage from 2, the sequencer from 0.
echo "$first" | grep -q '<EEMRegisters generalClockControl="2e"' && fail "clock control kept no change: $first"
echo "$first" | grep -q '<EEMStateStorage control="2"/>' && fail "state storage kept no change: $first"
echo "$first" | grep -q '<EEMTriggers seq_ctl="1" seqaction="Stop" ' || fail "the sequencer was not kept: $first"

# Started again: the dialogs open with what was kept, and the session keeps it.
{
  debug_on_the_library
  cat <<STEPS
later call \$msp430_ide_eem_state_storage_window showStateStorageControlDialog
until 10000 @modal windowTitle State Storage
focus @modal
print @focus checked
call @modal reject
wait 300
later call \$msp430_eem_trigger_sequencer_window showSequencerControlDialog
until 10000 @modal windowTitle Trigger Sequencer
focus @modal
print @focus checked
call @modal reject
wait 300
call @main debugStopClicked
wait 500
close
STEPS
} >"$work/restart.steps"
touch -d '2000-01-01' "$work/demo/dbgdemo.kxs"
run restart
[ "$(grep -c '^@focus.checked=true$' "$work/restart.out")" = 2 ] || fail "the dialogs did not open with the kept words"
[ "$work/demo/dbgdemo.kxs" -nt "$work/set.out" ] || fail "the session was not saved again"
[ "$(kept)" = "$first" ] || fail "the session changed: $(kept), not $first"
echo "eem-session: ok"

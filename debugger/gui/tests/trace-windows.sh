#!/bin/sh
# The trace and execution count windows as a user works with them, in kestrum on the simulator
# with the debug demo built by projmake: trace on (the window's switch, kept in the session),
# a breakpoint after the loop, run to it; the trace lists every instruction run, in order, the
# execution profile counts the same instructions per function; the trace paged back and its
# statistics popup opened.
# Usage: trace-windows.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
# The trace runs print the whole trace: a failure shows the head of each output.
fail_shows_bytes=20000

copy_fixture dbgdemo
# A trace buffer that holds the whole run.
sed -i 's|project_type="Executable"|project_type="Executable"\n      traceBufferSize="65536"|' "$work/demo/dbgdemo.kxp"
build_copy dbgdemo
after=$(grep -n 'printf("total %d\\n", total);' "$work/demo/main.c" | cut -d: -f1)

cat >"$work/run.steps" <<STEPS
until 30000 @main windowTitle DbgDemo
until 60000 @main updatesEnabled true
wait 300
call \$ide_targets_window setFocus
key Home
key Down
key Up
call \$ide_targets_window connectSelectedTargetInterface
wait 300
key F5
until 30000 @main debugState 3
focus \$ide_execution_count_window
focus \$ide_trace_window
wait 200
print \$ide_trace_window rowCount
focus \$code-edit
key Ctrl+Home
$(downs "$after")
key F9
wait 200
key F8
wait 300
until 30000 @main debugState 3
print @main stopLocation
focus \$ide_execution_count_window
wait 300
print \$ide_execution_count_window rowsText
print \$ide_execution_count_window instructionsText
${shots:+shot execution-counts @main}
focus \$ide_trace_window
wait 300
print TraceDisplay:flat badge
print \$ide_trace_window rowCount
print \$ide_trace_window rowsText
set TraceDisplay:flat text 100
call \$ide_trace_window goBack
wait 300
print TraceStartAt:flat badge
print \$ide_trace_window rowCount
print \$ide_trace_window rowsText
${shots:+tip trace-filter-3}
${shots:+wait 300}
${shots:+shot trace-window @main @screen}
popup trace-statistics-popup
wait 300
${shots:+shot trace-window-statistics @main @screen}
key Escape
key Shift+F5
wait 500
close
STEPS
TARVEX_GUI_STEPS="$work/run.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  "$work/demo/dbgdemo.kxp" >"$work/run.out" 2>"$work/run.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/run.err"; then fail "a step failed"; fi
# The window's switch is kept in the solution's session.
grep -qs '<Trace enabled="Yes"/>' "$work"/demo/*.kxs* || fail "the session keeps no trace switch: $(ls "$work/demo")"

# The n-th printed value of the property.
value() { grep "^$1=" "$work/run.out" | sed -n "${2}p" | sed "s/^$1=//"; }
[ "$(value @main.stopLocation 1)" = "_main main.c:$after" ] || fail "stopped at $(value @main.stopLocation 1)"
# The two recordings of the simulator agree: the trace holds every instruction the profile
# counts, address by address, with the same disassembly; the entries come in order; the
# profile's functions sum their instructions; leaf() ran once per iteration of the loop; the
# trace paged back shows the last 100 entries.
python3 - "$(value TraceDisplay:flat.badge 1)" "$(value '\$ide_trace_window.rowsText' 1)" \
  "$(value '\$ide_execution_count_window.rowsText' 1)" "$(value '\$ide_execution_count_window.instructionsText' 1)" \
  "$(value '\$ide_trace_window.rowsText' 2)" "$(value '\$ide_trace_window.rowCount' 3)" <<'PY' || fail "the windows disagree"
import collections, sys
badge, trace, functions, instructions, paged, pagedCount = sys.argv[1:]
rows = [r.split(" | ") for r in trace.split("; ")]
total = int(badge.split()[1])
assert len(rows) == total, (len(rows), total)
assert [int(r[5]) for r in rows] == list(range(total)), "entries out of order"
counted = {}
texts = {}
for item in instructions.split("; "):
    address, count, text = item.split("=", 2)
    counted[address] = int(count)
    texts[address] = text
seen = collections.Counter(r[3] for r in rows)
assert seen == collections.Counter(counted), "trace and counts differ by address"
for r in rows:
    # The code column holds the instruction's bytes, the description its text.
    assert r[2] and r[1] + " " + r[2] == " ".join(texts[r[3]].split()), (r, texts[r[3]])
sums = dict((f.rsplit(" ", 1)[0], int(f.rsplit(" ", 1)[1])) for f in functions.split("; "))
assert sum(sums.values()) == total, (sum(sums.values()), total)
assert list(sums.values()) == sorted(sums.values(), reverse=True), "functions not busiest first"
leaf = [r for r in rows if r[4] == "_leaf"]
leafCounts = {r[3]: counted[r[3]] for r in leaf}
assert set(leafCounts.values()) == {3}, leafCounts
assert sums["_leaf"] == 3 * len(leafCounts)
pagedRows = [r.split(" | ") for r in paged.split("; ")]
assert int(pagedCount) == 100 and [int(r[5]) for r in pagedRows] == list(range(total - 100, total)), pagedRows[:2]
print("trace entries", total, "leaf instructions", len(leafCounts))
PY
echo "trace-windows: ok"

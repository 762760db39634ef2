#!/bin/sh
# The trace and execution count windows as a user works with them, in kestrum on the simulator
# with the debug demo built by projmake, its loop run ten times: trace on (the window's switch,
# kept in the session), a breakpoint after the loop, run to it; the trace lists every instruction
# run, in order, with the entries and exits of the functions, while it is read the '$' progress
# shows in the window; the execution profile counts the same instructions per function; the
# statistics popup's figures for leaf() are Python's over the trace's timestamps; the symbol
# filter keeps leaf() alone, then everything else; the trace paged back and its popup opened.
# Usage: trace-windows.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
# The trace runs print the whole trace: a failure shows the head of each output.
fail_shows_bytes=20000

copy_fixture dbgdemo
sed -i 's/for (i = 0; i < 3; ++i)/for (i = 0; i < 10; ++i)/' "$work/demo/main.c"
grep -q 'i < 10;' "$work/demo/main.c" || fail "the demo's loop was not found"
# A trace buffer that holds the whole run.
sed -i 's|project_type="Executable"|project_type="Executable"\n      traceBufferSize="65536"|' "$work/demo/dbgdemo.kxp"
build_copy dbgdemo
after=$(grep -n 'printf("total %d\\n", total);' "$work/demo/main.c" | cut -d: -f1)

cat >"$work/run.steps" <<STEPS
$(open_and_connect DbgDemo)
key F5
until 30000 @main debugState 3
focus \$ide_execution_count_window
focus \$ide_trace_window
wait 200
print \$ide_trace_window rowCount
focus \$code-edit
$(run_to_line "$after")
print @main stopLocation
focus \$ide_execution_count_window
wait 300
print \$ide_execution_count_window rowsText
print \$ide_execution_count_window instructionsText
${shots:+shot execution-counts @main}
focus \$ide_trace_window
set TraceDisplay:flat text 100000
call \$ide_trace_window update
wait 300
print TraceDisplay:flat badge
print \$ide_trace_window rowCount
print \$ide_trace_window rowsText
print \$ide_trace_window statisticsText
print \$ide_trace_window progressShown
${shots:+popup trace-statistics-popup}
${shots:+wait 300}
${shots:+shot trace-window-statistics @main @screen}
${shots:+key Escape}
focus TraceFilter:flat
type _leaf
key Return
wait 300
print \$ide_trace_window rowsText
call TraceFilter:flat flipFilter
wait 300
print \$ide_trace_window rowsText
focus TraceFilter:flat
key Ctrl+A
key Backspace
key Return
call TraceFilter:flat flipFilter
wait 300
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
  "$(value '\$ide_trace_window.rowsText' 4)" "$(value '\$ide_trace_window.rowCount' 3)" \
  "$(value '\$ide_trace_window.statisticsText' 1)" "$(value '\$ide_trace_window.progressShown' 1)" \
  "$(value '\$ide_trace_window.rowsText' 2)" "$(value '\$ide_trace_window.rowsText' 3)" <<'PY' || fail "the windows disagree"
import collections, math, statistics, sys
badge, trace, functions, instructions, paged, pagedCount, stats, progress, included, excluded = sys.argv[1:]
# Entry numbers (and counts) show with group separators.
def num(text):
    return int(text.replace(",", ""))
def split(text):
    return [r.split(" | ") for r in text.split("; ")] if text else []
allRows = split(trace)
total = num(badge.split()[1])
assert len(allRows) == total, (len(allRows), total)
assert [num(r[5]) for r in allRows] == list(range(total)), "entries out of order"
# The '$' progress of the trace read showed in the window, from start to end.
assert progress.startswith("Reading trace 0%") and progress.endswith("Reading trace 100%"), progress
# Entries and exits carry no code; the instructions do.
marks = [r for r in allRows if not r[1]]
rows = [r for r in allRows if r[1]]
assert all(r[2].endswith((" entry", " exit")) for r in marks), marks[:3]
# leaf(): each exit's timestamp less its entry's, against the popup's line.
durations = []
start = None
for r in marks:
    if r[2] == "_leaf entry":
        start = num(r[0])
    elif r[2] == "_leaf exit" and start is not None:
        durations.append(num(r[0]) - start)
assert len(durations) == 10, durations
line = next(l for l in stats.split("; ") if l.split()[0] == "_leaf").split()
expected = [min(durations), max(durations), len(durations), math.floor(statistics.mean(durations)),
            math.ceil(statistics.pstdev(durations))]
assert [num(x) for x in line[1:]] == expected, (line, expected, durations)
# The symbol filter: leaf() alone, then all but leaf().
inLeaf = [r for r in allRows if r[4] == "_leaf"]
kept = split(included)
assert [r[1:5] for r in kept] == [r[1:5] for r in inLeaf], (len(kept), len(inLeaf))
dropped = split(excluded)
assert len(dropped) == total - len(inLeaf) and all(r[4] != "_leaf" for r in dropped), len(dropped)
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
assert sum(sums.values()) == len(rows), (sum(sums.values()), len(rows))
assert list(sums.values()) == sorted(sums.values(), reverse=True), "functions not busiest first"
leaf = [r for r in rows if r[4] == "_leaf"]
leafCounts = {r[3]: counted[r[3]] for r in leaf}
assert set(leafCounts.values()) == {10}, leafCounts
assert sums["_leaf"] == 10 * len(leafCounts)
pagedRows = [r.split(" | ") for r in paged.split("; ")]
assert int(pagedCount) == 100 and [num(r[5]) for r in pagedRows] == list(range(total - 100, total)), pagedRows[:2]
print("trace entries", total, "instructions", len(rows), "leaf instructions", len(leafCounts), "leaf ticks", durations)
PY
echo "trace-windows: ok"

#!/bin/sh
# IDE scripts as a user meets them, in kestrum on the simulator with the threads demo built by
# projmake: inputs typed into the script console keep their variables and print their results
# and errors; a runaway loop started with Run Script is ended from the Scripts menu's Stop Script
# while the window goes on answering, and Run Script works again; a script file whose line 2
# throws shows "Script runtime error" with Go To, which puts the editor on line 2; in the stopped
# program the console's Debug.evaluate reads the task table and Debug.go() is not supported; the
# threads window lists the tasks through the project's threads.js, and choosing one shows the
# call stack rebuilt from its saved registers.
# Usage: ide-scripts.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture threadsdemo
made=$(grep -n "threads: tasks made" "$work/demo/main.c" | cut -d: -f1)
printf 'var checked = 1;\nthrow new Error("bad value " + checked);\n' >"$work/bad.js"
printf "WScript.Echo('looping\\\\n');\nvar n = 0;\nwhile (true) ++n;\n" >"$work/runaway.js"

# Opens Tools > Scripts by keys.
scripts_menu() {
  printf 'popup Menu-Tools\nwait 200\nkey Down, Down, Down, Down\nkey Down\nkey Right\nwait 200\n'
}

run() {
  name=$1
  shift
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
    timeout 180 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
    "$@" >"$work/$name.out" 2>"$work/$name.err" || fail "kestrum ($name) ended with $?"
  if grep -q "^step: " "$work/$name.err"; then fail "a step of $name failed"; fi
}
console='$ide_script_console_window'

# Run Script and Stop Script from the Tools menu's Scripts submenu (opened by keys: the fifth
# enabled item is Scripts) on a runaway loop; then Run Script works again, on a script file
# dropped on the window, whose box appears.
run stop "$work/runaway.js" <<STEPS
until 30000 @main updatesEnabled true
wait 500
$(scripts_menu)
later key R
wait 1000
print $console transcript
$(scripts_menu)
wait 100
${shots:+shot script-stop @main @screen}
key S
wait 500
drop @main $work/bad.js
wait 500
$(scripts_menu)
modal R
until 10000 @modal visible true
wait 300
print message-box-text text
click button1
wait 300
close
STEPS

# A script file's error box and its Go To.
run files "$work/bad.js" <<STEPS
until 30000 @main updatesEnabled true
wait 500
$(scripts_menu)
modal R
until 10000 @modal visible true
wait 300
print message-box-text text
${shots:+shot script-error @modal}
click button1
wait 500
print \$code-edit statusText
close
STEPS

run session "$work/demo/threadsdemo.kxp" <<STEPS
until 30000 @main windowTitle ThreadsDemo
until 60000 @main updatesEnabled true
wait 300
call $console show
focus $console
type var a = 1
key Return
type a + 1
key Return
type throw new Error('oops')
key Return
type WScript.Echo('from WScript\\n')
key Return
wait 200
print $console transcript
wait 300
${shots:+shot script-console $console}
$(connect_steps)
key F5
until 30000 @main debugState 3
wait 300
focus \$code-edit
$(run_to_line "$made")
print @main stopLocation
focus $console
type Debug.evaluate('task_count') + ' tasks, the first ' + Debug.evaluate('tasks[0]').id
key Return
type Debug.go()
key Return
wait 200
print $console transcript
focus \$ide_threads_window
call \$ide_threads_window refresh
wait 300
print \$ide_threads_window columnsText
print \$ide_threads_window rowsText
select threads-list 11
call \$ide_threads_window switchToThread
wait 500
print \$ide_calls_window rowsText
focus \$ide_threads_window
wait 200
${shots:+shot threads-window @main}
key Shift+F5
wait 500
close
STEPS

value() { grep "^$2=" "$work/$1.out" | sed -n "${3}p" | sed "s/^$2=//"; }
expect() {
  got=$(value "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1: $2 (#$3) is \"$got\", not \"$4\""
}
# Steps ran while the loop did (the window answered), and Run Script, which is off while a script
# runs, showed bad.js's box after Stop Script.
expect stop "$console.transcript" 1 ">looping | "
case $(value stop "message-box-text.text" 1) in
  "At line 2 of $work/bad.js"*) ;;
  *) fail "after Stop Script, Run Script on bad.js said \"$(value stop "message-box-text.text" 1)\"";;
esac
case $(value files "message-box-text.text" 1) in
  "At line 2 of $work/bad.js"*) ;;
  *) fail "the error box said \"$(value files "message-box-text.text" 1)\"";;
esac
case $(value files "\$code-edit.statusText" 1) in
  *"Ln 2"*|*"Line 2"*|*" 2,"*|*"2:"*) ;;
  *) fail "Go To did not put the editor on line 2: \"$(value files "\$code-edit.statusText" 1)\"";;
esac
case $(value session "$console.transcript" 1) in
  *">var a = 1 | >a + 1 | 2 | >throw new Error('oops') | oops | line 1 | >WScript.Echo('from WScript\\n') | from WScript | >") ;;
  *) fail "the console printed \"$(value session "$console.transcript" 1)\"";;
esac
expect session "@main.stopLocation" 1 "_main main.c:$made"
case $(value session "$console.transcript" 2) in
  *"3 tasks, the first 10 | >Debug.go() | Not supported | line 1 | >") ;;
  *) fail "Debug in the console: \"$(value session "$console.transcript" 2)\"";;
esac
expect session "\$ide_threads_window.columnsText" 1 "Id | Priority | State"
expect session "\$ide_threads_window.rowsText" 1 "10 | 3 | runnable; 11 | 1 | wait; 12 | 2 | executing"
case $(value session "\$ide_calls_window.rowsText" 1) in
  "_poll_uart("*) ;;
  *) fail "the chosen task's call stack is \"$(value session "\$ide_calls_window.rowsText" 1)\"";;
esac
# The lines typed into the console are kept for the next run.
settings=$(find "$work/home" -name settings.xml -path "*v3*" | head -n 1)
[ -n "$settings" ] || fail "no settings.xml written"
python3 - "$settings" <<'PY' || fail "the settings file does not hold the console's history"
import sys
import xml.etree.ElementTree as ET
values = {s.get("name"): (s.text or "") for s in ET.parse(sys.argv[1]).getroot().iter("setting")}
history = values.get("Environment/JavaScript/Console History", "")
assert "var a = 1" in history and "Debug.go()" in history, history
PY
echo "ide-scripts: ok"

#!/bin/sh
# The host flavours as a user drives them in kestrum. -gcc -host: a host project whose main.c
# has an error builds with the workstation's gcc, the error's item (F4) opens main.c at its line,
# and the title carries " (HOST-GCC)". -cl: a project whose program is a host program built
# with gcc that writes through a null pointer; Start Debugging stops on the fault (SIGSEGV, as
# gdb -batch says of the same program) with the process held in a tracing stop, Stop Debugging
# returns to "Standard" and leaves no process behind (read in /proc while kestrum still runs);
# started again, Continue passes the fault on and the session ends with the program.
# Shots: gcc-flavour, gcc-flavour-debug-menu, win32-flavour-stopped and its Debug menu
# (win32-flavour-stopped-menu: Continue and Stop Debugging enabled).
# Usage: host-flavours.sh <kestrum> <source directory> [screenshot directory]
set -eu
kestrum=$1
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/app/kestrum/tests/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work}"
settings='-set-setting Environment/Load_Last_Project_On_Startup=No'

# --- Host GCC
mkdir -p "$work/gcc"
cat >"$work/gcc/host.kxp" <<'KXP'
<!DOCTYPE Kestrum_Project_File>
<solution Name="Host" version="2">
  <configuration Name="Common" Platform="W32_GCC" />
  <configuration Name="Debug" build_debug_information="Yes" />
  <project Name="App">
    <configuration Name="Common" project_type="Executable" />
    <file file_name="main.c" />
  </project>
</solution>
KXP
printf '#include <stdio.h>\n\nint broken(void) { return 1 +; }\n\nint main(void)\n{\n    return broken();\n}\n' >"$work/gcc/main.c"
cat >"$work/gcc.steps" <<'STEPS'
until 60000 @main updatesEnabled true
wait 300
print @main windowTitle
until 10000 $ide_project_explorer rowsText Project
focus $ide_project_explorer
key End
key Right
wait 200
print $ide_project_explorer rowsText
key Down
wait 300
trigger Tool.Preprocessor
wait 1500
print @focus windowTitle
key Alt+F7
until 120000 #Build_Log treeText Build failed
wait 300
print #Build_Log treeText
key F4
wait 800
print @focus objectName
print @focus statusText
print $ide_calls_window rowsText
shot gcc-flavour @main
popup Menu-Debug
wait 300
shot gcc-flavour-debug-menu Menu-Debug
key Escape
wait 100
close
STEPS
TARVEX_GUI_STEPS="$work/gcc.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 180 "$kestrum" -disable-launcher -gcc -host -D GCCDIR=/usr/bin \
  -set-setting "Environment/Load Last Project On Startup=No" "$work/gcc/host.kxp" \
  >"$work/gcc.out" 2>"$work/gcc.err" || fail "kestrum -gcc -host ended with $?"
grep -q "^step:" "$work/gcc.err" && fail "a step failed"
grep -q '^@main.windowTitle=Host - .* (HOST-GCC)$' "$work/gcc.out" || fail "the title has no (HOST-GCC) mark"
# The solution has its explorer: the project and its file are rows of it.
grep '^\$ide_project_explorer.rowsText=' "$work/gcc.out" | grep -q 'App' || fail "the explorer shows no project"
grep '^\$ide_project_explorer.rowsText=' "$work/gcc.out" | grep -q 'main\.c' || fail "the explorer shows no main.c"
# Tool > Preprocess on the explorer's main.c shows gcc's preprocessed text in an editor.
grep -qxF '@focus.windowTitle=main_PP.c' "$work/gcc.out" || fail "Tool > Preprocess opened no main_PP.c"
grep -q 'int broken(void) { return 1 +; }' "$work/gcc/App Debug/main_PP.c" || fail "main_PP.c holds no preprocessed main.c"
grep -q "expected expression before" "$work/gcc.out" || fail "the build log shows no compiler error"
grep -qxF '@focus.objectName=$code-edit' "$work/gcc.out" || fail "F4 did not open an editor"
grep -q '^@focus.statusText=Ln 3 ' "$work/gcc.out" || fail "F4 did not go to line 3"
# The stub debugger gives the debugger windows nothing to show.
grep -qxF '$ide_calls_window.rowsText=' "$work/gcc.out" || fail "the call stack is not empty: $(grep calls_window "$work/gcc.out")"

# --- Host GCC from its template: File > New Project offers the host templates; the C program
# the wizard makes builds with the workstation's gcc, and Execute runs it with what it prints in
# the Program Output log, the same lines as the program prints run by hand.
cat >"$work/gcc-new.steps" <<'STEPS'
until 60000 @main updatesEnabled true
wait 300
print @action:DebugExecuteActive enabled
later call @main newProject
until 10000 @modal windowTitle New Project
select new-project-listview A C program that runs on this computer
wait 300
print new-project-name:flat text
click wizard-next
wait 200
click wizard-next
wait 200
click wizard-finish
until 60000 KestStatusBar currentMessage opened
wait 300
print $ide_project_explorer rowsText
print @main buildConfiguration
focus $ide_project_explorer
key Alt+F7
until 120000 #Build_Log treeText Build
wait 300
print #Build_Log treeText
print @action:DebugExecuteActive enabled
print @action:BuildAndRun enabled
print @action:Debug.StartActive enabled
print @action:DebugVerifyActive enabled
trigger DebugExecuteActive
until 30000 #Program_Output treeText exited with code
wait 300
print #Program_Output treeText
shot gcc-flavour-execute @main
close
STEPS
TARVEX_GUI_STEPS="$work/gcc-new.steps" TARVEX_ROOT_USER_DIR="$work/home-new" \
  timeout 240 "$kestrum" -disable-launcher -gcc -host \
  -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/General/Solution Directory=$work/gcc-new" \
  -set-setting "Environment/Build/Find Error After Build=No" \
  >"$work/gcc-new.out" 2>"$work/gcc-new.err" || fail "kestrum -gcc -host ended with $? making a project"
grep -q "^step:" "$work/gcc-new.err" && fail "a step failed: $(grep '^step:' "$work/gcc-new.err")"
grep -qxF 'new-project-name:flat.text=Executable_1' "$work/gcc-new.out" || fail "the wizard did not propose Executable_1"
grep -qxF '@action:DebugExecuteActive.enabled=false' "$work/gcc-new.out" || fail "Execute is on with no solution"
grep -q "^Build complete" "$work/gcc-new.out" || fail "the new host project did not build: $(grep -A3 Build_Log "$work/gcc-new.out")"
# The new solution names no Platform: it is the flavour's own, so its configurations are offered
# and the build runs in the first of them.
grep -qxF '@main.buildConfiguration=Debug' "$work/gcc-new.out" || fail "the toolbar offers no Debug configuration: $(grep buildConfiguration "$work/gcc-new.out")"
grep -q "in configuration .*Debug" "$work/gcc-new.out" || fail "the build ran in no configuration: $(grep -A1 Build_Log "$work/gcc-new.out")"
program="$work/gcc-new/Executable_1/Executable_1 Debug/Executable_1.exe"
[ -x "$program" ] || program=$(find "$work/gcc-new" -name 'Executable_1.exe' | head -1)
[ -x "$program" ] || fail "the build left no program"
file "$program" | grep -q ELF || fail "the program is not a host executable: $(file "$program")"
for command in DebugExecuteActive BuildAndRun; do
  grep -qxF "@action:$command.enabled=true" "$work/gcc-new.out" || fail "$command is off for a built host program"
done
for command in Debug.StartActive DebugVerifyActive; do
  grep -qxF "@action:$command.enabled=false" "$work/gcc-new.out" || fail "$command is on in the GCC flavour"
done
"$program" >"$work/by-hand.out" || fail "the program ended with $? run by hand"
sed -n '/^#Program_Output.treeText=/,$p' "$work/gcc-new.out" >"$work/shown.out"
while IFS= read -r line; do
  grep -qF "$line" "$work/shown.out" || fail "Program Output lacks \"$line\": $(cat "$work/shown.out")"
done <"$work/by-hand.out"
grep -q "Executing 'Executable_1.exe'" "$work/shown.out" || fail "Program Output names no run"
grep -q "'Executable_1.exe' exited with code 0" "$work/shown.out" || fail "Program Output gives no exit code"

# --- Win32
mkdir -p "$work/cl"
printf 'int main(void) { *(volatile int *)0 = 1; return 0; }\n' >"$work/cl/fault.c"
gcc -o "$work/cl/fault" "$work/cl/fault.c" || fail "gcc could not build the fault program"
gdb -batch -nx -ex run "$work/cl/fault" >"$work/gdb.out" 2>&1 || true
grep -q "Program received signal SIGSEGV" "$work/gdb.out" || fail "gdb did not see SIGSEGV: $(cat "$work/gdb.out")"
cat >"$work/cl/fault.kxp" <<KXP
<!DOCTYPE Kestrum_Project_File>
<solution Name="Fault" version="2">
  <configuration Name="Common" Platform="W32" />
  <configuration Name="Debug" />
  <project Name="Fault">
    <configuration Name="Common" project_type="Executable" build_output_file_name="$work/cl/fault" />
    <file file_name="fault.c" />
  </project>
</solution>
KXP
cat >"$work/cl.steps" <<'STEPS'
until 60000 @main updatesEnabled true
wait 300
print @main windowTitle
until 10000 $ide_project_explorer rowsText Project
focus $ide_project_explorer
key End
key Right
wait 200
print $ide_project_explorer rowsText
key F5
until 20000 @main windowTitle (Stopped)
wait 300
print @main windowTitle
print @main stopSignal
print @main debuggedProcess
print $ide_calls_window rowsText
print @action:Debug.Continue enabled
print @action:Debug.AutoStep enabled
print @action:Debug.RunToCursor enabled
print @action:Debug.SetNextStatement enabled
print @action:Debug.SwitchDebugMode enabled
shot win32-flavour-stopped @main
popup Menu-Debug
wait 300
shot win32-flavour-stopped-menu Menu-Debug
key Escape
wait 1200
key Shift+F5
wait 300
print @main perspective
print @main debuggedProcess
print @main windowTitle
wait 2000
key F5
until 20000 @main windowTitle (Stopped)
key F8
wait 500
print @main debuggedProcess
print @main windowTitle
print @main perspective
close
STEPS
TARVEX_GUI_STEPS="$work/cl.steps" TARVEX_ROOT_USER_DIR="$work/home" \
  timeout 180 "$kestrum" -disable-launcher -cl -set-setting "Environment/Load Last Project On Startup=No" \
  "$work/cl/fault.kxp" >"$work/cl.out" 2>"$work/cl.err" &
ide=$!
# While kestrum runs: the stopped program is a traced child held in its stop, and after Stop
# Debugging there is no such process any more.
tries=0
until grep -q '^@main.debuggedProcess=' "$work/cl.out" 2>/dev/null; do
  tries=$((tries + 1)); [ $tries -lt 600 ] || fail "no stop was reported"; sleep 0.1
done
child=$(grep '^@main.debuggedProcess=' "$work/cl.out" | head -1 | sed 's/^.*=//')
[ "$child" -gt 0 ] || fail "no debugged process while stopped"
state=$(sed -n 's/^State:[[:space:]]*//p' "/proc/$child/status")
case "$state" in t*) ;; *) fail "the stopped program is not in a tracing stop: $state" ;; esac
# kestrum (started by timeout) is its parent and its tracer.
parent=$(sed -n 's/^PPid:[[:space:]]*//p' "/proc/$child/status")
[ "$(sed -n 's/^PPid:[[:space:]]*//p' "/proc/$parent/status")" = "$ide" ] || fail "the program is not kestrum's child"
[ "$(sed -n 's/^TracerPid:[[:space:]]*//p' "/proc/$child/status")" = "$parent" ] || fail "kestrum does not trace the program"
tries=0
until [ "$(grep -c '^@main.debuggedProcess=' "$work/cl.out")" -ge 2 ]; do
  tries=$((tries + 1)); [ $tries -lt 600 ] || fail "Stop Debugging was not reported"; sleep 0.1
done
[ -e "/proc/$child" ] && fail "process $child is left behind after Stop Debugging"
wait $ide || fail "kestrum -cl ended with $?"
grep -q "^step:" "$work/cl.err" && fail "a step failed"
grep '^\$ide_project_explorer.rowsText=' "$work/cl.out" | grep -q 'fault\.c' || fail "the Win32 explorer shows no fault.c"
# Stopped, the session continues or stops; what it cannot do is off.
grep -qxF '@action:Debug.Continue.enabled=true' "$work/cl.out" || fail "Continue is off in a stopped Win32 session"
for command in AutoStep RunToCursor SetNextStatement SwitchDebugMode; do
  grep -qxF "@action:Debug.$command.enabled=false" "$work/cl.out" || fail "Debug.$command is on in a stopped Win32 session"
done
expect() {
  got=$(grep "^$1=" "$work/cl.out" | sed -n "${2}p" | sed "s/^$1=//")
  [ "$got" = "$3" ] || fail "$1 (#$2) is \"$got\", not \"$3\""
}
grep -q '^@main.windowTitle=Fault - .* (WIN32-CL)$' "$work/cl.out" || fail "the title has no (WIN32-CL) mark"
expect @main.windowTitle 2 "$(grep '^@main.windowTitle=' "$work/cl.out" | head -1 | sed 's/^@main.windowTitle=//') (Stopped)"
expect @main.stopSignal 1 11
# No frame is ever handed out: the call stack stays empty while stopped.
grep -qxF '$ide_calls_window.rowsText=' "$work/cl.out" || fail "the call stack is not empty while stopped"
expect @main.perspective 1 Standard
expect @main.debuggedProcess 2 -1
expect @main.windowTitle 3 "$(grep '^@main.windowTitle=' "$work/cl.out" | head -1 | sed 's/^@main.windowTitle=//')"
# Continue passed SIGSEGV on: the program ended and the session with it.
expect @main.debuggedProcess 3 -1
expect @main.perspective 2 Standard
echo "host flavours: ok"

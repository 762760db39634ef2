# Sourced by the scripts that drive kestrum through step files, once they have set bin and
# source: a work directory of their own (removed at the end); an IDE offscreen unless the caller
# names a platform (the screenshots run under a display), with a runtime directory of its own so
# no other running IDE takes its files; fail, which shows every output and error of the runs
# before it ends the test; the copy and build of a fixture; and the cursor keys of the editor.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" TARVEX_UI_DEBUG=1 XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"

# A script whose runs print a great deal sets fail_shows_bytes to show only the head of each.
fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out "$work"/*.err; do
    [ -f "$f" ] || continue
    echo "--- $f"
    if [ -n "${fail_shows_bytes:-}" ]; then head -c "$fail_shows_bytes" "$f"; else cat "$f"; fi
  done
  exit 1
}

# run_on_file RUN FILE: kestrum opens the file with the steps of $work/RUN.steps, over the user
# directory $work/home and without its splash; its output goes to $work/RUN.out and .err, and a
# step that fails fails the test.
run_on_file() {
  TARVEX_GUI_STEPS="$work/$1.steps" timeout 180 "$bin/kestrum" -disable-launcher -rootuserdir "$work/home" \
    -set-setting "Environment/Splash Screen=0" "$2" >"$work/$1.out" 2>"$work/$1.err" \
    || fail "kestrum ($1) ended with $?"
  if grep -q "^step:" "$work/$1.err"; then fail "a step of $1 failed"; fi
}
# run_value RUN NAME N: the Nth value that run printed for the name ("NAME=VALUE" lines).
run_value() { grep "^$2=" "$work/$1.out" | sed -n "${3}p" | sed "s/^$2=//"; }
# expect_value RUN NAME N TEXT: fails unless that value is the text.
expect_value() {
  got=$(run_value "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$1: $2 (#$3) is \"$got\", not \"$4\""
}

# copy_fixture NAME [DIRECTORY]: testing/fixtures/NAME copied into $work/DIRECTORY (demo).
copy_fixture() {
  mkdir "$work/${2:-demo}"
  cp "$source/testing/fixtures/$1"/* "$work/${2:-demo}/"
}

# build_copy NAME [DIRECTORY [WHAT]]: the Debug configuration of the copy's NAME.kxp built by
# projmake with the user directory the IDE runs with (its packages directory is part of the
# commands, so the IDE's check before debugging finds the build up to date); WHAT (the demo)
# names it if the build fails.
build_copy() {
  (cd "$work/${2:-demo}" && "$bin/projmake" -config Debug -kestdir "$(dirname "$bin")" \
    -rootuserdir "$work/home" "$1.kxp" >"$work/projmake.out" 2>&1) \
    || fail "projmake could not build the ${3:-demo}"
}

# build_fixture NAME [DIRECTORY [WHAT]]: both of the above.
build_fixture() {
  copy_fixture "$1" "${2:-demo}"
  build_copy "$@"
}

# The keys that take the cursor from the first line of the editor down to the line (at most
# four keys to a step).
downs() {
  n=$(($1 - 1))
  while [ "$n" -ge 4 ]; do echo "key Down, Down, Down, Down"; n=$((n - 4)); done
  while [ "$n" -gt 0 ]; do echo "key Down"; n=$((n - 1)); done
}
# The cursor onto the first word of the line (Home stops at the indentation).
onto() {
  echo "key Ctrl+Home"
  downs "$1"
  echo "key Home"
}

# The steps that connect the Targets window's first target (the simulator in the fixtures).
connect_steps() {
  cat <<'STEPS'
call $ide_targets_window setFocus
key Home
key Down
key Up
call $ide_targets_window connectSelectedTargetInterface
wait 300
STEPS
}
# The steps that wait for the solution titled $1 to open and its window to draw, then connect.
open_and_connect() {
  echo "until 30000 @main windowTitle $1"
  echo "until 60000 @main updatesEnabled true"
  echo "wait 300"
  connect_steps
}
# The steps that set a breakpoint on line $1 of the editor, run to it and wait for the stop in
# the function $2 (if given). Each waits for the state its key leads to, not for a time: a slow
# machine (or a sanitizer build) may take longer than any pause to set the breakpoint in the
# target or to leave the stop before, and the debugger is stopped before the run as after it.
run_to_line() {
  # The keys are the editor's, and F9 a shortcut of the active window: the stop before may have
  # left another window active (or the editor not yet shown) on a busy machine.
  echo "until 30000 \$code-edit visible true"
  echo "focus \$code-edit"
  echo "key Ctrl+Home"
  downs "$1"
  echo "key F9"
  echo "until 30000 \$ide_breakpoint_window rowsText main.c, line $1 [2]"
  echo "key F8"
  echo "until 30000 @main stopLocation ${2:+$2 }main.c:$1"
  echo "until 30000 @main debugState 3"
}

#!/bin/sh
# The memory usage window as a user sees it, in kestrum: Build Solution on the frame demo (whose
# frame fills most of its RAM), then the window lists the program's segments with their sections, each section's size as mclist -t
# gives it for the linked executable.
# Usage: memory-usage.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

copy_fixture framedemo
cat >"$work/session.steps" <<STEPS
until 60000 #Build_Log treeText ready to use
until 60000 @main updatesEnabled true
# A moment for the window to finish its start before the key, as the other build runs allow.
wait 300
# Under a display without a window manager nothing activates the window but a step.
focus @main
key Alt+F7
until 120000 #Build_Log treeText Build complete
focus \$ide_memory_usage_window
wait 500
print \$ide_memory_usage_window usageText
${shots:+focus memory-usage-list}
${shots:+select memory-usage-list RAM}
${shots:+key Right}
${shots:+select memory-usage-list FLASH}
${shots:+key Right}
${shots:+set \$ide_memory_usage_window minimumWidth 560}
${shots:+set \$ide_memory_usage_window minimumHeight 420}
${shots:+wait 300}
${shots:+shot memory-usage \$ide_memory_usage_window}
close
STEPS
TARVEX_GUI_STEPS="$work/session.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  "$work/demo/framedemo.kxp" >"$work/session.out" 2>"$work/session.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/session.err"; then fail "a step failed"; fi
usage=$(grep '^\$ide_memory_usage_window.usageText=' "$work/session.out" | sed 's/^[^=]*=//')
[ -n "$usage" ] || fail "the memory usage window shows nothing"
executable=$(find "$work/demo" -name '*.kxx' | head -1)
[ -n "$executable" ] || fail "the build made no executable"
"$bin/mclist" -t "$executable" >"$work/sections.out" 2>&1 || fail "mclist could not list the executable"
# Every section the linker placed is a row of the window over its range, a small one with its
# size in bytes.
checked=0
while read -r start stop hex decimal type rest; do
  case $start in start|"") continue;; esac
  name=${rest##* }
  [ "$decimal" -gt 0 ] || continue
  from=$(printf '%05x' "0x$start")
  to=$(printf '%05x' "0x$stop")
  case $decimal in 1) size="1 byte";; *) size="$decimal bytes";; esac
  [ "$decimal" -lt 1000 ] || size=""
  echo "$usage" | tr ';' '\n' | grep -q "^ *$name $from-$to $size" \
    || fail "section $name ($from-$to, $decimal bytes) is not shown: $usage"
  checked=$((checked + 1))
done <"$work/sections.out"
[ "$checked" -ge 3 ] || fail "only $checked sections checked"
echo "memory-usage: ok ($checked sections)"

#!/bin/sh
# The frame buffer window as a user works with it, in kestrum on the simulator with a program
# that draws a 64 x 32 frame of 32-bit pixels in RAM (four coloured quadrants and a yellow
# diagonal): stopped after the drawing, the window given &frame, 64 and 32 shows the pattern
# pixel for pixel; the window's address, size and memory space come back with the session.
# Usage: frame-buffer.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

build_fixture framedemo demo "frame demo"
drawn=$(grep -n "frame drawn" "$work/demo/main.c" | cut -d: -f1)

cat >"$work/session.steps" <<STEPS
$(open_and_connect FrameDemo)
# Under a display without a window manager nothing activates the window but a step.
focus @main
key F5
until 30000 @main debugState 3
$(run_to_line "$drawn")
print @main stopLocation
focus \$ide_frame_buffer_window
set \$ide_frame_buffer_window addressText &frame
set \$ide_frame_buffer_window bufferWidth 64
set \$ide_frame_buffer_window bufferHeight 32
call \$ide_frame_buffer_window evaluate
wait 500
print \$ide_frame_buffer_window pictureText
${shots:+set \$ide_frame_buffer_window minimumWidth 420}
${shots:+set \$ide_frame_buffer_window minimumHeight 220}
${shots:+wait 300}
${shots:+shot frame-buffer \$ide_frame_buffer_window}
key Shift+F5
wait 500
close
STEPS
TARVEX_GUI_STEPS="$work/session.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  "$work/demo/framedemo.kxp" >"$work/session.out" 2>"$work/session.err" || fail "kestrum ended with $?"
if grep -q "^step: " "$work/session.err"; then fail "a step failed"; fi
grep -q "^@main.stopLocation=.*main.c:$drawn" "$work/session.out" || fail "the program did not stop after drawing"
picture=$(grep '^\$ide_frame_buffer_window.pictureText=' "$work/session.out" | sed 's/^[^=]*=//')
[ -n "$picture" ] || fail "the frame buffer window shows no picture"
# The rows the program drew, as runs of colours: the diagonal's pixel at x = 2y, the quadrants
# around it.
expected="64x32"
y=0
while [ $y -lt 32 ]; do
  x=$((2 * y))
  if [ $y -lt 16 ]; then left=ff0000; right=0000ff; else left=00ff00; right=808080; fi
  row=""
  if [ $x -lt 32 ]; then
    [ $x -gt 0 ] && row="$left*$x "
    row="${row}ffff00*1"
    [ $((31 - x)) -gt 0 ] && row="$row $left*$((31 - x))"
    row="$row $right*32"
  else
    row="$left*32"
    [ $((x - 32)) -gt 0 ] && row="$row $right*$((x - 32))"
    row="$row ffff00*1"
    [ $((63 - x)) -gt 0 ] && row="$row $right*$((63 - x))"
  fi
  expected="$expected;$row"
  y=$((y + 1))
done
[ "$picture" = "$expected" ] || fail "the picture differs from the frame the program drew:
$(echo "$picture" | tr ';' '\n' | head -6)"

# The session keeps what the window was given.
session=$(find "$work/demo" -name '*.kxs' -o -name '*session*' | head -1)
[ -n "$session" ] || fail "no session file was written"
grep -q 'FrameBufferWindow' "$session" || fail "the session has no FrameBufferWindow element"
for attribute in 'bufferWidth="64"' 'bufferHeight="32"' 'addressText="&amp;frame"'; do
  grep 'FrameBufferWindow' "$session" | grep -q "$attribute" || fail "the session's FrameBufferWindow lacks $attribute"
done
# The next start reads them back.
cat >"$work/again.steps" <<STEPS
until 30000 @main windowTitle FrameDemo
until 60000 @main updatesEnabled true
wait 300
print \$ide_frame_buffer_window addressText
print \$ide_frame_buffer_window bufferWidth
print \$ide_frame_buffer_window bufferHeight
close
STEPS
TARVEX_GUI_STEPS="$work/again.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher "$work/demo/framedemo.kxp" >"$work/again.out" 2>"$work/again.err" \
  || fail "kestrum ended with $? on its second start"
for shown in 'addressText=&frame' 'bufferWidth=64' 'bufferHeight=32'; do
  grep -q "^\$ide_frame_buffer_window.$shown\$" "$work/again.out" || fail "the second start lost $shown"
done
echo "frame-buffer: ok"

#!/bin/sh
# kestrum started with a solution of another installed product hands the solution to that
# product's IDE and ends with status 0 before any window exists.
# Usage: launcher-handover.sh <kestrum>
set -eu
kestrum=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

root="$work/avr install"
mkdir -p "$root/bin" "$work/config/Drevik"
cat >"$root/bin/kestrum" <<'SCRIPT'
#!/bin/sh
out="$(dirname "$0")/.."
printf '%s\n' "$@" > "$out/args.tmp" && mv "$out/args.tmp" "$out/args.txt"
SCRIPT
chmod 755 "$root/bin/kestrum"
cat >"$work/config/Drevik/registry.xml" <<XML
<!DOCTYPE Tarvex_Settings_File>
<settings>
  <setting name="Drevik/Tarvex for AVR/Installer/3.5/DestDir">$root</setting>
</settings>
XML
printf '<?xml version="1.0"?>\n<Kestrum_Project_File target="2"/>\n' >"$work/blinky.v2.kxp"

cd "$work"
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen "$kestrum" blinky.v2.kxp

i=0
while [ ! -f "$root/args.txt" ] && [ $i -lt 400 ]; do
  sleep 0.05
  i=$((i + 1))
done
expected=$(printf '%s\n%s' "$work/blinky.v2.kxp" "-disable-launcher")
actual=$(cat "$root/args.txt" 2>/dev/null || echo "<not started>")
if [ "$actual" != "$expected" ]; then
  echo "started with: $actual"
  echo "expected:     $expected"
  exit 1
fi

# Sourced by the solution scripts: a work directory of their own (removed at the end), an
# offscreen IDE with a runtime directory of its own, so no other running IDE takes its files,
# and fail, which shows every output and error of the runs before it ends the test.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen TARVEX_UI_DEBUG=1 XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out "$work"/*.err; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

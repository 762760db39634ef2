#!/bin/sh
# The Output window and the histories as a user meets them: a copy of the helloc example with an
# error in main.c opens and Build Solution fails; the Output window shows the failing build in its
# "Transcript" page, its view selector's "Output" shows the raw text, and Build Log raises the page
# again after another page was chosen. Closed and started again, the IDE lists the solution and
# main.c in its stored project and file histories (read back here by an independent decoder of
# the link stream form), and Reload Project opens the solution again.
# Usage: output-histories.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$(dirname "$0")/solution-common.sh"
export TARVEX_SCREENSHOT_DIR="${shots:-$work/shots}"
home="$work/home"

ide() {
  name=$1
  shift
  cat >"$work/$name.steps"
  TARVEX_GUI_STEPS="$work/$name.steps" TARVEX_ROOT_USER_DIR="$home" \
    timeout 300 "$bin/kestrum" -disable-launcher "$@" >"$work/$name.out" 2>"$work/$name.err" \
    || fail "kestrum ($name) ended with $?"
}

cp -r "$source/examples/helloc" "$work/ide"
printf 'int broken(void) { return 1 +; }\n' >>"$work/ide/main.c"

ide build "$work/ide/helloc.kxp" <<STEPS
until 60000 @main updatesEnabled true
wait 300
key Alt+F7
until 120000 #Build_Log treeText Build failed
wait 200
# The error located opens main.c, which the file history records.
key F4
wait 500
print \$ide_output_window currentLogName
call output-view-combo-box:gradient setFocus
wait 200
key Down
wait 200
print \$ide_output_window currentView
visible #Build_Log-output
print #Build_Log-output plainText
call build-log-combo::gradient setFocus
wait 200
key Down
wait 200
print \$ide_output_window currentLogName
call @main showTranscript
wait 200
print \$ide_output_window currentLogName
shot output-window-e2e \$ide_output_window
close
STEPS
grep -qxF '$ide_output_window.currentLogName=Transcript' "$work/build.out" || fail "the failing build is not on the Transcript page"
grep -qxF '$ide_output_window.currentView=1' "$work/build.out" || fail "the view selector did not choose Output"
grep -q "^1> main\.c([0-9]*): error" "$work/build.out" || fail "the output text does not show the compiler's message on main.c"
grep -qxF '$ide_output_window.currentLogName=Target' "$work/build.out" || fail "the log selector did not choose another page"
[ "$(grep -c '^\$ide_output_window.currentLogName=Transcript' "$work/build.out")" = 2 ] \
  || fail "Build Log did not raise the Transcript page again"

# The stored histories, decoded independently.
settings=$(grep -rl "Project History 3.1" "$home" | head -1)
[ -n "$settings" ] || fail "no stored project history under $home"
python3 - "$settings" "$source/project/tests/data/link_stream.py" "$work/ide" >"$work/histories.out" <<'PY' || fail "the stored histories do not list the solution and main.c: $(cat "$work/histories.out")"
import html, os, re, sys
sys.path.insert(0, os.path.dirname(sys.argv[2]))
import link_stream as codec
text = open(sys.argv[1], encoding='utf-8').read()
def locations(key):
    match = re.search(r'<setting name="' + re.escape(key) + r'">(.*?)</setting>', text, re.S)
    if not match:
        return []
    data = html.unescape(match.group(1)).encode('latin-1')
    reader = codec.Reader(data, True)
    reader.int32()
    found = []
    while reader.pos < len(data):
        record = {name: reader.value(kind) for name, kind in codec.FIELDS}
        found.append(record['location'])
    return found
projects, files = locations('Environment/Project History 3.1'), locations('Environment/File History 3.1')
print('projects', projects, 'files', files)
ok = any(p.endswith('/helloc.kxp') for p in projects) and any(f == sys.argv[3] + '/main.c' for f in files)
sys.exit(0 if ok else 1)
PY

ide again <<STEPS
until 60000 @main updatesEnabled true
wait 300
call @main reloadProject
until 60000 @main windowTitle HelloC
print @main windowTitle
close
STEPS
grep -q '^@main.windowTitle=HelloC - ' "$work/again.out" || fail "Reload Project did not reopen the solution"
echo "output window and histories: ok"

#!/bin/sh
# Source control in the explorer in kestrum, with the real git, on a copy of examples/blinklib
# made a working copy: main.s changed, extra.s added to the index, notes.s unknown to git and a
# tracked "--help" changed, delay.s changed only in the index; every row shows the status
# `git status --porcelain` gives it, the Pending Changes window lists the changes, and Compare shows main.s's change in the File Difference dialog
# and says delay.s is identical to the repository's copy.
# With a screenshot directory the tree with its status marks is taken as explorer-scc.png.
# Usage: explorer-scc.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"
command -v git >/dev/null || { echo "git is not installed: skipped"; exit 0; }
export HOME="$work/home" GIT_CONFIG_NOSYSTEM=1
mkdir -p "$HOME"
printf '[user]\n\tname = Test User\n\temail = test@example.invalid\n[init]\n\tdefaultBranch = main\n' >"$HOME/.gitconfig"
cp -r "$source/examples/blinklib" "$work/"
wc="$work/blinklib"
sed -i 's|<file file_name="delay.s" />|<file file_name="delay.s" />\n    <file file_name="extra.s" />|' "$wc/blinklib.kxp"
sed -i 's|<file file_name="main.s" />|<file file_name="main.s" />\n    <file file_name="notes.s" />\n    <file file_name="--help" />|' \
  "$wc/blinklib.kxp"
(cd "$wc" && printf 'help\n' >blink/--help && git init -q . && git add . && git commit -qm initial &&
  printf '; more\n' >>blink/main.s && printf '; changed\n' >>blink/--help &&
  printf '; extra\n' >delay/extra.s && git add -- delay/extra.s && printf '; notes\n' >blink/notes.s &&
  cp delay/delay.s "$work/delay.s" && printf '; staged\n' >>delay/delay.s && git add -- delay/delay.s &&
  cp "$work/delay.s" delay/delay.s) ||
  fail "the working copy could not be made"

tree='$ide_project_explorer'
cat >"$work/scc.steps" <<STEPS
until 30000 @main windowTitle BlinkLib
until 60000 @main updatesEnabled true
select ProjectListView Project ‘Blink’
focus ProjectListView
key Right
select ProjectListView Project ‘Delay’
key Right
until 60000 $tree sourceControlText main.s: Modified
until 60000 $tree sourceControlText extra.s: Added
wait 300
print $tree sourceControlText
until 30000 \$ide_pending_changes rowText main.s
until 30000 \$ide_pending_changes rowText extra.s
print \$ide_pending_changes rowText
${shots:+select ProjectListView main.s}
${shots:+wait 300}
${shots:+shot explorer-scc $tree}
select ProjectListView main.s
later call $tree vcsCompare
until 30000 @modal windowTitle File Difference
print @modal>diff-summary text
print @modal>diff-left-title text
print @modal>diff-right-title text
click @modal>button3
wait 300
select ProjectListView delay.s
later call $tree vcsCompare
until 30000 @modal>message-box-text text Files are identical.
print @modal>message-box-text text
click @modal>button1
wait 300
close
STEPS
TARVEX_GUI_STEPS="$work/scc.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Project Explorer/Show Source Control Column=Yes" \
  "$wc/blinklib.kxp" >"$work/scc.out" 2>"$work/scc.err" || fail "kestrum ended with $?"
grep -q "^step: " "$work/scc.err" && fail "a step failed"
shown=$(grep "^$tree.sourceControlText=" "$work/scc.out" | sed "s/^[^=]*=//")
[ -n "$shown" ] || fail "no status was printed"
# git's own words for every file row: what it does not list is clean.
for f in blink/main.s blink/notes.s blink/--help delay/delay.s delay/extra.s; do
  code=$(cd "$wc" && git status --porcelain --untracked-files=all -- "$f" | cut -c1-2)
  case "$code" in
    "??") want="Not Controlled" ;;
    A*) want="Added" ;;
    *M*) want="Modified" ;;
    "") want="Clean" ;;
    *) want="?" ;;
  esac
  name=$(basename -- "$f")
  echo "|$shown|" | grep -qF "|$name: $want|" || fail "$f shows not \"$want\" in: $shown"
done
# The Pending Changes window lists the changed and added files and none of the others.
pending=$(sed -n '/^\$ide_pending_changes.rowText=/,/^[@$]/p' "$work/scc.out" | sed 's/^\$ide_pending_changes.rowText=//')
for f in blink/main.s blink/--help delay/extra.s; do
  echo "$pending" | grep -q "$f " || fail "$f is not pending in: $pending"
done
echo "$pending" | grep -q "notes.s" && fail "a file git does not know is pending: $pending"
# Compare: the changed file in the File Difference dialog, the repository's copy on the left; a
# file whose change is only in the index is the same as its repository copy.
grep -qxF '@modal>diff-summary.text=Files have 1 difference' "$work/scc.out" || fail "the comparison's summary"
grep -qF '@modal>diff-left-title.text=' "$work/scc.out" && grep -q '^@modal>diff-left-title.text=.*/blink/main.s$' "$work/scc.out" ||
  fail "the repository side's title"
grep -qxF "@modal>diff-right-title.text=$wc/blink/main.s" "$work/scc.out" || fail "the local side's title"
grep -qxF '@modal>message-box-text.text=Files are identical.' "$work/scc.out" || fail "an unchanged file's comparison"
echo ok

#!/bin/sh
# Source control in the explorer in kestrum, with the real git, on a copy of examples/blinklib
# made a working copy: main.s changed, extra.s added to the index, notes.s unknown to git and a
# tracked "--help" changed, delay.s changed only in the index; every row shows the status
# `git status --porcelain` gives it, the Pending Changes window lists the changes, and Compare shows main.s's change in the File Difference dialog
# and says delay.s is identical to the repository's copy. The Properties window shows main.s's
# source-control status; main.s is committed through the Commit dialog with a comment, which git
# log then shows, and its row turns clean; Show Log brings forward the "Version Control" page of
# the Output window, which reports the queries and the commit. The Repository Explorer lists the
# repository's directories and the files of the one opened as git's tree has them. A file changed
# on disk behind the IDE's back then shows modified in the tree and in Pending Changes without a
# refresh, with the committer as its last author, and Show Status and Show History write its
# status and revisions into the "Version Control" page, where the commit's own git command shows.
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
select ProjectListView main.s
until 30000 \$ide_properties_window valueText Kestrum Status=Modified
print \$ide_properties_window valueText
until 30000 @action:SourceControlCommit enabled true
later trigger SourceControlCommit
until 30000 @modal objectName SourceCodeControlMultiDialog
rows @modal>SourceCodeControlMultiDialogList
set @modal>check-in-comment:flat text Blink with the longer delay
${shots:+shot commit-dialog-kestrum @modal}
click @modal>button1
until 60000 $tree sourceControlText main.s: Clean
print $tree sourceControlText
until 30000 @action:SourceControlRepositoryExplorer enabled true
later trigger SourceControlRepositoryExplorer
until 30000 @modal objectName SourceCodeControlExplorer
rows @modal>SourceCodeControlExplorerDirectories
select @modal>SourceCodeControlExplorerDirectories blink
rows @modal>SourceCodeControlExplorerDirectories
rows @modal>SourceCodeControlExplorerFiles
click @modal>button1
wait 300
shot explorer-scc-before-disk-change $tree
until 30000 $tree sourceControlText main.s: Modified
until 30000 \$ide_pending_changes rowText main.s
print $tree sourceControlText
select ProjectListView main.s
until 30000 \$ide_properties_window valueText Last Author=Test User
until 30000 @action:SourceControlShowHistory enabled true
trigger SourceControlShowStatus
trigger SourceControlShowHistory
trigger SourceControlShowLog
until 30000 \$ide_output_window currentLogName Version Control
${shots:+shot explorer-scc-log \$ide_output_window}
print #Version_Control treeText
close
STEPS
# git's own words for every file row, before the run commits anything: what it does not list is
# clean (blanks as "_", one word a row).
expected=
for f in blink/main.s blink/notes.s blink/--help delay/delay.s delay/extra.s; do
  code=$(cd "$wc" && git status --porcelain --untracked-files=all -- "$f" | cut -c1-2)
  case "$code" in
    "??") want="Not_Controlled" ;;
    A*) want="Added" ;;
    *M*) want="Modified" ;;
    "") want="Clean" ;;
    *) want="?" ;;
  esac
  expected="$expected $(basename -- "$f"):_$want"
done
# Once the step runner has taken that screenshot, the committed main.s changes on disk behind the IDE's back.
marker="${shots:-$work}/explorer-scc-before-disk-change.png"
rm -f "$marker"
(for i in $(seq 1 2400); do [ -e "$marker" ] && break; sleep 0.1; done; printf '; on disk\n' >>"$wc/blink/main.s") &
TARVEX_GUI_STEPS="$work/scc.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
  timeout 240 "$bin/kestrum" -disable-launcher -set-setting "Environment/Load Last Project On Startup=No" \
  -set-setting "Environment/Project Explorer/Show Source Control Column=Yes" \
  "$wc/blinklib.kxp" >"$work/scc.out" 2>"$work/scc.err" || fail "kestrum ended with $?"
grep -q "^step: " "$work/scc.err" && fail "a step failed"
shown=$(grep "^$tree.sourceControlText=" "$work/scc.out" | head -1 | sed "s/^[^=]*=//")
[ -n "$shown" ] || fail "no status was printed"
# Every file row as git named it before the commit.
for line in $expected; do
  echo "|$shown|" | grep -qF "|$(echo "$line" | tr '_' ' ')|" || fail "a row is not \"$(echo "$line" | tr '_' ' ')\" in: $shown"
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
# The Properties window shows the selected row's source-control status beside its settings.
props=$(grep '^\$ide_properties_window.valueText=' "$work/scc.out" | sed 's/^[^=]*=//')
for want in "Provider=Git" "Kestrum Status=Modified" "Status: Modified?=Yes" "Status: Locked?=No" \
  "Path: Relative=blink/main.s" "Path: Working Copy=$wc/blink/main.s"; do
  echo "|$props|" | grep -qF "|$want|" || fail "the Properties window lacks \"$want\" in: $props"
done
# The Commit dialog listed the selection, ticked, and its commit with the comment is git's last.
grep -qxF '@modal>SourceCodeControlMultiDialogList.row=main.s [x]' "$work/scc.out" || fail "the commit dialog's row"
[ "$(cd "$wc" && git log -1 --format=%s)" = "Blink with the longer delay" ] || fail "the commit is not in git log"
[ "$(cd "$wc" && git show --name-only --format= HEAD)" = "blink/main.s" ] || fail "the commit holds other files"
# What differs from the commit is only the line the run added on disk afterwards.
[ "$(cd "$wc" && git diff --numstat HEAD -- blink/main.s)" = "$(printf '1\t0\tblink/main.s')" ] ||
  fail "main.s differs from its commit by more than the line added on disk"
# Show Log brings the "Version Control" page forward, where the queries and the commit reported.
page=$(sed -n '/^#Version_Control.treeText=/,$p' "$work/scc.out")
for want in "Launching background VCS status query in $wc" "Source control information is now up to date" \
  "Performing Commit" "commit -m Blink with the longer delay -- blink/main.s" "Commit complete" \
  "Status of blink/main.s" "Status: Modified" "History of blink/main.s" "Revision: Remote HEAD"; do
  echo "$page" | grep -qF "$want" || fail "the Version Control page lacks \"$want\""
done
after=$(grep "^$tree.sourceControlText=" "$work/scc.out" | sed -n 2p | sed "s/^[^=]*=//")
echo "|$after|" | grep -qF "|main.s: Clean|" || fail "main.s is not shown clean after the commit: $after"
# A change on disk shows without a refresh (the steps waited for it in the tree and in Pending
# Changes).
disk=$(grep "^$tree.sourceControlText=" "$work/scc.out" | sed -n 3p | sed "s/^[^=]*=//")
echo "|$disk|" | grep -qF "|main.s: Modified|" || fail "main.s changed on disk is not shown modified: $disk"
# The repository explorer: the root's directories as git's tree has them, the files of the one
# opened as git lists them there.
dirs=$(grep '^@modal>SourceCodeControlExplorerDirectories.row=/' "$work/scc.out" | head -2 | sed 's|^[^=]*=/||' | tr '\n' ' ')
[ "$dirs" = "$(cd "$wc" && git ls-tree -d --name-only HEAD | tr '\n' ' ')" ] || fail "the repository's directories: $dirs"
files=$(grep '^@modal>SourceCodeControlExplorerFiles.row=' "$work/scc.out" | sed 's|^[^=]*=||' | tr '\n' ' ')
[ "$files" = "$(cd "$wc" && git ls-tree --name-only HEAD -- blink/ | sed 's|^blink/||' | tr '\n' ' ')" ] ||
  fail "the files of blink in the repository: $files"
echo ok

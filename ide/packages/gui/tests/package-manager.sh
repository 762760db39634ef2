#!/bin/sh
# The package manager as a user runs it, against packages served on 127.0.0.1: the manager
# installs Beta App with the Alpha Library it needs, while Gamma, whose archive the server lacks,
# ends with the red ERROR row; then the server offers Beta App 1.1, the status bar's package
# icon appears and opens the manager on the update; Installed Packages shows the packages page
# in the Browser, its link Alpha's documentation page and that its Supported Targets; then Beta App is removed. After each
# run the files on disk and the registry's descriptions agree. The shots are package-manager (the
# list grouped, with a badge and a filter typed), package-actions (the summary), package-summary
# (the download with its rate), package-finished (the results with the red ERROR) and
# package-page-ide (a package's page in the Browser).
# The manager opens from Tools > Packages > Package Manager.
# Usage: package-manager.sh <bin directory> <source directory> [screenshot directory]
set -eu
bin=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=${3:-}
. "$source/testing/step-runs.sh"

served="$work/served"
pk="$work/pk"
mkdir -p "$served" "$pk"
# package NAME VERSION TEXT [ATTRIBUTES [BYTES [CHILDREN]]]: NAME.kxq with its description (its
# documentation in CHILDREN) and the files NAME/file.txt and NAME/data.bin (BYTES random bytes).
package() {
  stage="$work/stage-$1"
  rm -rf "$stage"
  mkdir -p "$stage/packages" "$stage/$1"
  printf '%s\n' "$3" >"$stage/$1/file.txt"
  # Incompressible bytes, so that a slow transfer takes long enough to show its rate.
  head -c "${5:-0}" /dev/urandom >"$stage/$1/data.bin"
  printf '<?xml version="1.0"?>\n<root><package name="%s" version="%s" %s>%s</package></root>\n' "$1" "$2" "${4:-}" "${6:-}" \
    >"$stage/packages/$1_package.xml"
  rm -f "$served/$1.kxq"
  (cd "$stage" && "$bin/bundletool" -c "$served/$1.kxq" "packages/$1_package.xml" "$1/file.txt" "$1/data.bin" \
    >"$work/bundletool.out" 2>&1) || fail "bundletool could not make $1.kxq"
}
offer() {
  cat >"$served/available_packages.xml" <<XML
<?xml version="1.0"?>
<packages>
  <package name="liba" version="1.0" type="library" title="Alpha Library"/>
  <package name="appb" version="$1" type="library" title="Beta App" dependencies="liba"/>
  <package name="gamma" version="1.0" type="library" title="Gamma Tools" badge="Beta"/>
  <package name="acme" version="2.0" cpu_manufacturer="Acme" cpu_name="X1"/>
  <package name="acmeboard" version="1.0" board_manufacturer="Acme" board_name="Eval Board" dependencies="acme"/>
</packages>
XML
}
# Alpha's description documents it: its pages show a file, a link, its targets and release notes.
package liba 1.0 "alpha one" 'type="library" title="Alpha Library" author="Drevik" description="Routines the Beta App needs."' 100000 \
  '<file file_name="$(PackagesDir)/liba/file.txt" title="Alpha Read Me" group="Library Files"/>
<link title="Alpha on the Web" url="https://www.drevik.example/alpha"/>
<targets><category name="Value Line"><cpu name="MSP430G2553"/><cpu name="MSP430G2452"/></category></targets>
<history><version name="1.0"><description>First release.</description></version></history>'

package appb 1.0 "beta one" 'type="library" title="Beta App" dependencies="liba"'
offer 1.0

python3 "$source/ide/downloads/tests/data/httpserver.py" "$served" >"$work/port" 2>"$work/server.err" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for i in 1 2 3 4 5 6 7 8 9 10; do [ -s "$work/port" ] && break; sleep 0.5; done
port=$(head -n 1 "$work/port")
[ -n "$port" ] || fail "the HTTP server did not start"

# ide STEPS [SERVED PATH]: kestrum through the step file, fetching below /files (or the path given).
ide() {
  TARVEX_GUI_STEPS="$work/$1.steps" TARVEX_ROOT_USER_DIR="$work/home" TARVEX_SCREENSHOT_DIR="${shots:-$work}" \
    timeout 180 "$bin/kestrum" -disable-launcher -packagesdir "$pk" \
    -set-setting "Environment/Load Last Project On Startup=No" \
    -set-setting "Environment/Internet/Check Updates=No" \
    -set-setting "Environment/Package/Show Logos=Yes" \
    -set-setting "Environment/Main Window/State=Normal" -set-setting "Environment/Main Window/Geometry=0,0,1200,800" \
    -set-setting "Environment/Package/Source URL=http://127.0.0.1:$port/${2:-files}" \
    >"$work/$1.out" 2>"$work/$1.err" || fail "kestrum ($1) ended with $?"
}
has() { grep -qF -- "$2" "$work/$1.out" || fail "$1: no \"$2\" in the output"; }

cat >"$work/install.steps" <<'STEPS'
until 60000 @main updatesEnabled true
wait 300
popup Menu-Tools
wait 200
key Up, Up, Up, Up
wait 200
key Right
wait 200
print KestStatusBar currentMessage
modal Return
until 30000 @modal windowTitle Package Manager
until 30000 @modal>package-manager-list showsEmptyText false
select @modal>package-manager-list Beta App
call @modal>package-manager-list installSelected
select @modal>package-manager-list Gamma Tools
call @modal>package-manager-list installSelected
focus @modal>package-manager-filter-field
type a
until 30000 @modal>package-manager-filter-field text a
wait 300
shot package-manager @modal
set @modal>package-manager-filter-field text
click @modal>wizard-next
until 30000 @modal>package-summary-view visible true
print @modal>package-summary-view plainText
shot package-actions @modal
later click @modal>wizard-next
until 30000 @modal>package-progress-status text Downloading Packages
wait 2000
print @modal>package-progress-rate text
shot package-summary @modal
until 60000 @modal>package-finished-view visible true
print @modal>package-finished-view plainText
print @modal>package-finished-view html
shot package-finished @modal
click @modal>wizard-finish
wait 300
close
STEPS
ide install slow
has install "KestStatusBar.currentMessage=Show the package manager"
has install "Download and install:"
grep -q '^@modal>package-progress-rate.text=[0-9.]* [KM]*B/sec$' "$work/install.out" || fail "install: no rate text"
has install "Beta App : OK"
has install "Alpha Library : OK"
has install "Gamma Tools : ERROR - Cannot download package: not found (HTTP 404)"
grep -q 'color:#ff0000' "$work/install.out" || fail "install: the error is not red"
[ "$(cat "$pk/liba/file.txt")" = "alpha one" ] || fail "install: liba's file"
[ "$(cat "$pk/appb/file.txt")" = "beta one" ] || fail "install: appb's file"
grep -q 'name="appb"' "$pk/packages/appb_package.xml" || fail "install: appb's description"
grep -q 'name="liba"' "$pk/packages/liba_package.xml" || fail "install: liba's description"
[ ! -e "$pk/gamma" ] && [ ! -e "$pk/packages/gamma_package.xml" ] || fail "install: gamma came in"

package appb 1.1 "beta two" 'type="library" title="Beta App" dependencies="liba"'
offer 1.1
cat >"$work/update.steps" <<'STEPS'
until 60000 @main updatesEnabled true
until 60000 PackageUpdateIcon visible true
print PackageUpdateIcon toolTip
later click PackageUpdateIcon
until 30000 @modal windowTitle Package Manager
until 30000 @modal>package-manager-list showsEmptyText false
click @modal>wizard-next
until 30000 @modal>package-summary-view visible true
print @modal>package-summary-view plainText
click @modal>wizard-next
until 60000 @modal>package-finished-view visible true
print @modal>package-finished-view plainText
click @modal>wizard-finish
wait 300
print PackageUpdateIcon visible
close
STEPS
ide update
has update "Package Updates Available"
has update "Download and update:"
has update "Beta App : OK"
has update "PackageUpdateIcon.visible=false"
[ "$(cat "$pk/appb/file.txt")" = "beta two" ] || fail "update: appb's file"
grep -q 'version="1.1"' "$pk/packages/appb_package.xml" || fail "update: appb's description"

# Tools > Packages > Installed Packages shows the packages page in the Browser; its first link
# opens Alpha's documentation page there (package-page-ide), with its file, link, targets entry
# and release notes; the fourth link on it, the entry's own page.
cat >"$work/pages.steps" <<'STEPS'
until 60000 @main updatesEnabled true
wait 300
popup Menu-Tools
wait 200
key Up, Up, Up, Up
wait 200
key Right
wait 200
key Down
wait 200
print KestStatusBar currentMessage
key Return
until 30000 HelpBrowser windowTitle Installed Packages
print HelpBrowser windowTitle
print help-view-browser plainText
focus help-view-browser
key Tab
key Return
until 30000 HelpBrowser windowTitle Alpha Library
print HelpBrowser windowTitle
print help-view-browser plainText
shot package-page-ide @main
focus help-view-browser
key Tab, Tab, Tab, Tab
key Return
until 30000 HelpBrowser windowTitle Alpha Library - Supported Targets
print help-view-browser plainText
close
STEPS
ide pages
has pages "KestStatusBar.currentMessage=List the installed packages"
has pages "HelpBrowser.windowTitle=Installed Packages"
has pages "Alpha Library"
has pages "HelpBrowser.windowTitle=Alpha Library"
has pages "Alpha Read Me"
has pages "Alpha on the Web"
has pages "Release Notes"
has pages "Supported Targets"
has pages "Show Package Status"
has pages "MSP430G2553, MSP430G2452."

cat >"$work/remove.steps" <<'STEPS'
until 60000 @main updatesEnabled true
wait 300
later call @main managePackages
until 30000 @modal windowTitle Package Manager
until 30000 @modal>package-manager-list showsEmptyText false
select @modal>package-manager-list Alpha Library
print @modal>package-manager-information plainText
select @modal>package-manager-list Beta App
call @modal>package-manager-list removeSelected
click @modal>wizard-next
until 30000 @modal>package-summary-view visible true
print @modal>package-summary-view plainText
click @modal>wizard-next
until 60000 @modal>package-finished-view visible true
print @modal>package-finished-view plainText
click @modal>wizard-finish
wait 300
close
STEPS
ide remove
has remove "Routines the Beta App needs."
has remove "MSP430G2553, MSP430G2452."
has remove "Remove:"
has remove "Beta App : OK"
[ ! -e "$pk/appb/file.txt" ] || fail "remove: appb's file stayed"
[ ! -e "$pk/packages/appb_package.xml" ] || fail "remove: appb's description stayed"
[ "$(cat "$pk/liba/file.txt")" = "alpha one" ] || fail "remove: liba went too"
echo "package manager: ok"

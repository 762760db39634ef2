#!/bin/sh
# setup through its pages in a home of its own, for the screenshots: the welcome page
# (setup-welcome), both bars mid-install (setup-progress), and the installed uninstaller's
# removal start page (setup-remove) before it removes the installation again.
# Usage: setup-screens.sh <bin directory> <screenshot directory>
set -eu
bin=$(cd "$1" && pwd)
shots=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/data/applications" "$work/home/config"
mkdir -m 700 "$work/run"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/run" TARVEX_SCREENSHOT_DIR="$shots"
cat >"$work/install.steps" <<STEPS
until 30000 header-title text Welcome
wait 300
shot setup-welcome
click next
until 10000 header-title text License
click accept
click next
until 10000 header-title text Destination
set destination text $work/home/Tarvex 3.1
click next
until 10000 header-title text Program Folder
click next
until 10000 header-title text Associate Files
click next
until 10000 header-title text Start Installation
click next
until 20000 header-title text Installing
until 20000 progress-item text Installing Binary Files
shot setup-progress
until 200000 header-title text Installation Complete
click next
STEPS
TARVEX_GUI_STEPS="$work/install.steps" "$bin/setup"
cat >"$work/remove.steps" <<'STEPS'
until 30000 header-title text Start Removal
wait 300
shot setup-remove
click next
until 200000 header-title text Uninstall Complete
click next
STEPS
# The process ends as the remover, whose status is always 1.
TARVEX_GUI_STEPS="$work/remove.steps" "$work/home/Tarvex 3.1/bin/uninstall" -remove || true

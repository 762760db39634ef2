#!/bin/sh
# Runs one test in a home of its own: HOME, the XDG configuration, data, cache, state and
# runtime folders and TMPDIR all lie in a fresh folder that goes when the test ends. Nothing a
# test writes, by itself or through Qt, git, svn or the IDE's settings, reaches the user's own
# home, and no test sees what another left there.
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarvex-test.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -p "$dir/home/.config" "$dir/home/.local/share" "$dir/home/.local/state" "$dir/home/.cache" "$dir/tmp"
# A runtime folder of the test's own too, short enough for the sockets named inside it.
mkdir -m 700 "$dir/run"
HOME="$dir/home"
XDG_CONFIG_HOME="$HOME/.config"
XDG_DATA_HOME="$HOME/.local/share"
XDG_STATE_HOME="$HOME/.local/state"
XDG_CACHE_HOME="$HOME/.cache"
XDG_RUNTIME_DIR="$dir/run"
TMPDIR="$dir/tmp"
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR TMPDIR
"$@"

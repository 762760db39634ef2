#!/bin/sh
# Stands in for one of mcdriver's translators: records how it was started, then plays its part
# as the test asks through the environment.
log="${STUB_LOG:?}"
name="${0##*/}"
out=""
prev=""
for a in "$@"; do
    [ "$prev" = "-o" ] && out="$a"
    prev="$a"
done
{
    echo "== $0"
    for a in "$@"; do printf '%s\n' "$a"; done
    [ -n "$out" ] && [ -e "$out" ] && echo "#mode $(stat -c %a "$out")"
    echo "#pid $$"
} >> "$log"
for a in "$@"; do
    if [ -n "$STUB_FAIL_INPUT" ] && [ "$a" = "$STUB_FAIL_INPUT" ]; then
        echo "$a(1): error: stub refuses it" >&2
        exit 2
    fi
done
if [ "$name" = "$STUB_SLEEP_IN" ]; then
    exec sleep 60
fi
if [ -n "$STUB_STDERR_FILE" ]; then
    cat "$STUB_STDERR_FILE" >&2
fi
if [ -n "$STUB_BOTH_FILE" ]; then
    cat "$STUB_BOTH_FILE" &
    cat "$STUB_BOTH_FILE" >&2
    wait
fi
if [ "$name" = "javac" ]; then
    for a in "$@"; do last="$a"; done
    base="${last##*/}"
    echo "class of $last" > "${base%.*}.class"
elif [ -n "$out" ]; then
    echo "output of $name" > "$out"
fi
exit 0

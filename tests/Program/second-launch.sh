#!/bin/sh
# One program per user: with `vantiro` running, a later launch with a file hands the file over and ends
# with status 0, and the running program opens it; a later plain launch raises the running program's
# window instead of making another; a launch with other settings runs on its own.
# Usage: second-launch.sh VANTIRO DOCUMENT WORKDIR
set -u
program=$1
document=$2
work=$3
rm -rf "$work"
mkdir -p "$work/runtime" "$work/config" "$work/other-config" "$work/files"
chmod 700 "$work/runtime"
cp "$document" "$work/files/handed-over.excalidraw"
failed=0

fail() {
    echo "FAILED: $1"
    failed=1
}

export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
export VANTIRO_LOG_LEVEL=info

# Waits (at most a minute, polling) for a line in a file.
await() {
    tries=0
    while ! grep -q -- "$2" "$1" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -gt 600 ] && return 1
        sleep 0.1
    done
    return 0
}

"$program" >"$work/first.log" 2>&1 &
first=$!
await "$work/first.log" "launch opened documents=1 files=0" || fail "the first program did not start"

# A relative path, as typed in another folder: the running program receives it canonical.
(cd "$work/files" && timeout 60 "$program" handed-over.excalidraw >"$work/second.log" 2>&1)
status=$?
[ "$status" = 0 ] || fail "the second launch ended with status $status"
grep -q "launch opened" "$work/second.log" && fail "the second launch opened a window of its own"
await "$work/first.log" "launch handed over files=1 opened=1" || fail "the first program did not open the file"

timeout 60 "$program" >"$work/third.log" 2>&1
status=$?
[ "$status" = 0 ] || fail "the plain launch ended with status $status"
await "$work/first.log" "launch reopened untitled=false" || fail "the plain launch did not reach the first program"

# Another settings folder is another program: it starts on its own (and ends after its first frame).
XDG_CONFIG_HOME="$work/other-config" VANTIRO_EXIT_AFTER_FIRST_FRAME=1 timeout 60 "$program" \
    "$work/files/handed-over.excalidraw" >"$work/fourth.log" 2>&1
grep -q "launch opened documents=1 files=1" "$work/fourth.log" ||
    fail "a launch with another settings folder did not run on its own"

kill "$first"
wait "$first" 2>/dev/null
[ "$(stat -c %a "$work/runtime/vantiro")" = 700 ] || fail "the instance folder is not private"

if [ "$failed" = 0 ]; then
    echo "all cases hold"
else
    for log in first second third fourth; do
        echo "--- $log"
        cat "$work/$log.log"
    done
fi
exit "$failed"

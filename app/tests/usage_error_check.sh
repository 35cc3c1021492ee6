#!/bin/sh
# A bad command line gets one clear line on stderr, nothing on stdout, and exit 2.
# Usage: usage_error_check.sh STICKFIRE WORK_DIR ARGS...
set -u
game=$1 work=$2
shift 2
mkdir -p "$work" || exit 1
"$game" --data-dir "$work" "$@" > "$work/out" 2> "$work/err"
rc=$?
cat "$work/out" "$work/err"
[ "$rc" -eq 2 ] || { echo "exit $rc, not 2"; exit 1; }
[ "$(wc -l < "$work/err")" -eq 1 ] || { echo "not one line on stderr"; exit 1; }
[ ! -s "$work/out" ] || { echo "stdout not empty"; exit 1; }
grep -q '^stickfire: ' "$work/err"

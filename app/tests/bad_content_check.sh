#!/bin/sh
# A broken render file in an otherwise sound content folder: the content check must list it and
# exit 1, never crash. Usage: bad_content_check.sh STICKFIRE CONTENT_DIR WORK_DIR
set -u
game=$1 content=$2 work=$3
rm -rf "$work" && cp -r "$content" "$work" || exit 2
printf '{"lighting": {"fogStart": "x"}}' > "$work/engine/render.json"
"$game" --check-content --content-dir "$work" 2> "$work.err"
rc=$?
cat "$work.err"
[ "$rc" -eq 1 ] && grep -q 'render settings: .*fogStart' "$work.err"

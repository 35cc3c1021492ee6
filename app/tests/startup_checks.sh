#!/bin/sh
# What a start refuses: broken content (every fault listed, exit 1) and a second game on a data
# folder that a running game holds (exit 2 with its message).
# Usage: startup_checks.sh STICKFIRE CONTENT_DIR WORK_DIR
set -u
game=$1 content=$2 work=$3
failed=0
rm -rf "$work" && mkdir -p "$work" || exit 2

# Broken content: a misspelt field in an item preset stops the start before any frame.
cp -r "$content" "$work/content" || exit 2
sed -i 's/"Cooldown"/"Coooldown"/' "$work/content/Data/Items/Presets/Pistol.json"
"$game" --headless --frames 5 --content-dir "$work/content" --data-dir "$work/broken-data" \
    > "$work/broken.out" 2>&1
rc=$?
cat "$work/broken.out"
[ "$rc" -eq 1 ] || { echo "FAIL broken content: exit $rc, expected 1"; failed=1; }
grep -q 'Coooldown' "$work/broken.out" || { echo "FAIL broken content: the fault is not named"; failed=1; }
grep -q 'the game does not start' "$work/broken.out" || { echo "FAIL broken content: no refusal line"; failed=1; }

# A second game on a held data folder.
"$game" --headless --data-dir "$work/data" > "$work/first.out" 2>&1 &
first=$!
i=0
while [ ! -f "$work/data/stickfire.lock" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
sleep 0.5
"$game" --headless --frames 5 --data-dir "$work/data" > "$work/second.out" 2>&1
rc=$?
kill "$first" 2>/dev/null
wait "$first"
cat "$work/second.out"
[ "$rc" -eq 2 ] || { echo "FAIL second game: exit $rc, expected 2"; failed=1; }
grep -q 'another Stickfire is running with this data folder' "$work/second.out" ||
    { echo "FAIL second game: no message"; failed=1; }
exit $failed

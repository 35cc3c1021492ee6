#!/bin/sh
# A room the hero cannot win (a copy of the content whose first range's enemies have a thousand
# times their health and damage): three lost battles in that room, then the hash and exit 1.
# Usage: bot_unwinnable_room.sh STICKFIRE CONTENT_DIR WORK_DIR
set -u
game=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
cp -R "$content" "$work/content" || exit 1
chapter="$work/content/Map/Chapters/map_outskirts.json"
sed -i '0,/"paramsMultiply": \[\]/s//"paramsMultiply": [{"Type": "Health", "Value": 1000}, {"Type": "Damage", "Value": 1000}]/' "$chapter"
grep -q '"Value": 1000' "$chapter" || { echo "the fixture was not written"; exit 1; }
"$game" --headless --bot --seed 7 --content-dir "$work/content" --data-dir "$work/data" \
    > "$work/out" 2> "$work/err"
rc=$?
cat "$work/out"
[ "$rc" -eq 1 ] || { echo "exit $rc, not 1"; tail -n 20 "$work/err"; exit 1; }
[ "$(grep -c '^{"room":1,"result":"failure"' "$work/out")" -eq 3 ] || { echo "not three failures in room 1"; exit 1; }
[ "$(wc -l < "$work/out")" -eq 4 ] || { echo "more than three battles and the hash"; exit 1; }
tail -n 1 "$work/out" | grep -qx '{"replay_hash":"[0-9a-f]\{16\}"}'

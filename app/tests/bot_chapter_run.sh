#!/bin/sh
# The autopilot plays the chapter on a fresh data folder: one success line per room, the replay
# hash last, exit 0; the rooms are saved, so a second run on the folder starts past them and a
# run with the same seed on another fresh folder prints the same lines.
# Usage: bot_chapter_run.sh STICKFIRE WORK_DIR
set -u
game=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
run() {  # run NAME DATA_DIR SEED
    "$game" --headless --bot --seed "$3" --data-dir "$2" > "$work/$1.out" 2> "$work/$1.err"
    echo $? > "$work/$1.rc"
}
run first "$work/data" 7
cat "$work/first.out"
[ "$(cat "$work/first.rc")" -eq 0 ] || { echo "exit $(cat "$work/first.rc"), not 0"; exit 1; }
rooms=$(grep -c '^{"room":[0-9]*,"result":"success","time":[0-9.]*,"health":[0-9]*,"kills":[0-9]*}$' "$work/first.out")
[ "$rooms" -eq 15 ] || { echo "$rooms won rooms, not 15"; exit 1; }
tail -n 1 "$work/first.out" | grep -qx '{"replay_hash":"[0-9a-f]\{16\}"}' || { echo "no hash line last"; exit 1; }
[ "$(wc -l < "$work/first.out")" -eq 16 ] || { echo "stdout holds more than the report"; exit 1; }
# The same seed on a fresh folder: the same run.
run again "$work/data2" 7
cmp -s "$work/first.out" "$work/again.out" || { echo "the same seed played another run"; exit 1; }
# The finished map is kept: the next start replays only its last room.
run resumed "$work/data" 7
[ "$(cat "$work/resumed.rc")" -eq 0 ] || { echo "resumed run exit $(cat "$work/resumed.rc")"; exit 1; }
head -n 1 "$work/resumed.out" | grep -q '^{"room":15,"result":"success"' ||
    { echo "the resumed run did not start at the saved room:"; cat "$work/resumed.out"; exit 1; }

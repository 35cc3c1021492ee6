#!/bin/sh
# Broken copies of the shipped chapter, one fault each: the content check must name each one
# and exit 1.
# Usage: broken_map_copies.sh STICKFIRE CONTENT_DIR WORK_DIR
set -u
game=$1 content=$2 work=$3
failed=0
chapter=Map/Chapters/map_outskirts.json

try() {
    name=$1 edit=$2 expected=$3
    rm -rf "$work" && cp -r "$content" "$work" || exit 2
    (cd "$work" && eval "$edit") || { echo "FAIL $name: the edit did not apply"; failed=1; return; }
    "$game" --check-content --content-dir "$work" > "$work.out" 2> "$work.err"
    rc=$?
    [ "$rc" -eq 1 ] || { echo "FAIL $name: exit $rc, expected 1"; failed=1; }
    grep -qF -- "$expected" "$work.err" || { echo "FAIL $name: no line with: $expected"; cat "$work.err"; failed=1; }
}

try gap "sed -i 's/\"FromRoomId\": 7,/\"FromRoomId\": 8,/' $chapter" "rooms 7-7 are in no range"
try overlap "sed -i 's/\"FromRoomId\": 7,/\"FromRoomId\": 6,/' $chapter" "range \"Old town\" (6-14) overlaps the range before it"
try count "sed -i 's/\"ToRoomId\": 15,/\"ToRoomId\": 16,/; s/\"RoomCount\": 15,/\"RoomCount\": 15,/' $chapter" "the last range ends at room 16, the map has 15 rooms"
try emptyPull "python3 -c \"import json;p='$chapter';d=json.load(open(p));d['rooms'][2]['RoomsPull'][0]['Rooms']=[];json.dump(d,open(p,'w'))\"" "range \"Warden\" pull 1 has no rooms"
try missingGrid "python3 -c \"import json;p='$chapter';d=json.load(open(p));d['rooms'][2]['RoomsPull'][0]['Rooms']=['rooms/outskirts/nowhere'];json.dump(d,open(p,'w'))\"" "room grid rooms/outskirts/nowhere.grid does not exist"
try superSmall "sed -i '1s/\"WidthSize\":\"Large\"/\"WidthSize\":\"SuperSmall\"/' rooms/outskirts/arena.grid" "arena.grid: \"WidthSize\" SuperSmall has no width"
try noBackground "rm templates/Map/Outskirts/BackGrounds/Large.json && python3 -c \"import json;p='Game/RoomConstructorSupport.json';d=json.load(open(p));[v['BackGrounds'].pop() for v in [d['EmptyVisual']]+d['RoomVisuals']];json.dump(d,open(p,'w'))\"" "no background for rooms of length Large and width Large in the visual set of map_outskirts"
try waveWithoutPreset "mkdir -p Map/Enemies/Broken && printf '{\"\$type\": \"EnemiesWavesPreset\", \"Enemies\": [], \"Waves\": [{\"Time\": 3, \"EnemiesPreset\": null}]}' > Map/Enemies/Broken/NoWave.json && python3 -c \"import json;p='$chapter';d=json.load(open(p));d['rooms'][0]['RoomsPull'][0]['EnemiesPull']=['Map/Enemies/Broken/NoWave'];json.dump(d,open(p,'w'))\"" "(preset NoWave) wave 1 has no preset"
try unshapedWater "sed -i '2s/^./~/' rooms/outskirts/yard.grid" "yard.grid: 1 water blocks do not match their neighbours"
try notInCatalogue "sed -i 's/\"mapName\": \"map_outskirts\"/\"mapName\": \"map_nowhere\"/' $chapter" "map \"map_nowhere\" is not in the Maps catalogue"
try rowOutside "mkdir -p Map/Enemies/Broken && printf '{\"Enemies\": [{\"Position\": [3, 0, 0], \"EnemyPrefab\": null}]}' > Map/Enemies/Broken/Far.json && python3 -c \"import json;p='$chapter';d=json.load(open(p));d['rooms'][0]['RoomsPull'][0]['EnemiesPull']=['Map/Enemies/Broken/Far'];json.dump(d,open(p,'w'))\"" "(preset Far) row 1: Position x and z must lie in -1 .. 1"
try spacing "sed -i 's/\"roomSpacing\": 100/\"roomSpacing\": 5/' $chapter" "roomSpacing must be 40 or more"
try firstRange "sed -i 's/\"FromRoomId\": 1,/\"FromRoomId\": 0,/' $chapter" "range \"Outskirts\" starts before room 1"

[ "$failed" -eq 0 ] && echo "every broken chapter was refused"
exit $failed

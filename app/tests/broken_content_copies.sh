#!/bin/sh
# Broken copies of the shipped content, one fault each and one with three: the content check
# must list every fault (file, entry, field and what was expected) and exit 1.
# Usage: broken_content_copies.sh STICKFIRE CONTENT_DIR WORK_DIR
set -u
game=$1 content=$2 work=$3
failed=0

# try NAME EDIT EXPECTED...: EDIT is run in the fresh copy; each EXPECTED must be a line of
# the check's output (fixed text, matched anywhere in a line).
try() {
    name=$1 edit=$2
    shift 2
    rm -rf "$work" && cp -r "$content" "$work" || exit 2
    (cd "$work" && eval "$edit") || { echo "FAIL $name: the edit did not apply"; failed=1; return; }
    "$game" --check-content --content-dir "$work" > "$work.out" 2> "$work.err"
    rc=$?
    if [ "$rc" -ne 1 ]; then
        echo "FAIL $name: exit $rc, expected 1"
        failed=1
    fi
    for line in "$@"; do
        if ! grep -qF -- "$line" "$work.err"; then
            echo "FAIL $name: no line with: $line"
            failed=1
        fi
    done
    if grep -q 'content ok' "$work.out"; then
        echo "FAIL $name: said content ok"
        failed=1
    fi
    # The game itself refuses to start on the same copy.
    "$game" --headless --frames 5 --content-dir "$work" --data-dir "$work.data" \
        > "$work.start" 2>&1
    rc=$?
    if [ "$rc" -ne 1 ] || ! grep -q 'the game does not start' "$work.start"; then
        echo "FAIL $name: the game started (exit $rc)"
        failed=1
    fi
    rm -rf "$work.data"
    echo "--- $name"
    cat "$work.err"
}

# Each edit checks that it changed something, so a change of the shipped files shows here.
edit() {  # edit FILE SED-EXPRESSION
    cp "$1" "$1.orig" && sed -i "$2" "$1" && ! cmp -s "$1" "$1.orig" && rm "$1.orig"
}

# 100,000 levels of nesting.
deep() {
    head -c 100000 /dev/zero | tr '\0' '['
    head -c 100000 /dev/zero | tr '\0' ']'
}

railgun=Data/Items/Presets/Railgun.json
wrong_type="edit $railgun 's/\"Penetrating\": 2/\"Penetrating\": \"many\"/'"
wrong_type_line='Data/Items/Presets/Railgun.json: entry "Railgun": field "Penetrating": expected an integer'
misplaced="edit Data/Items/Presets/Kevlar.json '12s/\"ThickPlates\"/\"FireDot\"/'"
misplaced_line='Data/Items/Presets/Kevlar.json: entry "Kevlar": field "Bonuses[0].Bonuses[0]": bonus preset "FireDot" does not fit items of kind Armor'
reward="edit Data/PlayerLevelsList.json '127s/\"Type\": 1/\"Type\": 17/'"
reward_line='Data/PlayerLevelsList.json: field "rewards[0].Type": 17 is not a MoneyType'

try "wrong type" "$wrong_type" "$wrong_type_line"
try "missing field" "edit Data/Items/Bonuses/SharpDamage.json '/\"minValue\"/d'" \
    'Data/Items/Bonuses/SharpDamage.json: entry "SharpDamage": field "minValue": missing'
try "misspelt field" "edit $railgun 's/\"Penetrating\"/\"Penetrting\"/'" \
    'Data/Items/Presets/Railgun.json: entry "Railgun": field "Penetrting": unknown field'
try "reward type out of range" "$reward" "$reward_line"
try "perk rarity out of range" "edit Data/UnitLevels.json '23s/\"Type\": 0/\"Type\": 9/'" \
    'Data/UnitLevels.json: field "LevelUpPerksDrop.PerksChances[0].Type": 9 is not a Rarity.Type'
try "slot type out of range" "edit Data/Skins.json '14s/\"Type\": 2/\"Type\": 9/'" \
    'Data/Skins.json: field "skins[0].Slots[1].Type": 9 is not a ItemType'
try "enum name misspelt" "edit Data/Items/Bonuses/SharpDamage.json 's/\"Damage\"/\"Damgae\"/'" \
    'Data/Items/Bonuses/SharpDamage.json: entry "SharpDamage": field "type": "Damgae" is not one of 0 Damage'
try "missing template" \
    "edit Data/Items/Presets/Shotgun.json 's#\"Items/Weapons/Shotgun\"#\"Items/Weapons/Shotgunn\"#'" \
    'Data/Items/Presets/Shotgun.json: entry "Shotgun": field "BaseObjectTemplate.Template": no template "Items/Weapons/Shotgunn"'
try "missing skin model" "edit Data/Skins.json 's#\"skins/Ranger\"#\"skins/Rangr\"#'" \
    'Data/Skins.json: skins[0] (Ranger): field "Model": no template "skins/Rangr"'
try "missing buff file" "rm Data/Items/Buffs/Burning.json" \
    'Data/Items/Bonuses/FireDot.json: entry "FireDot": field "buffPreset": no buff preset at "Data/Items/Buffs/Burning"'
try "misplaced bonus" "$misplaced" "$misplaced_line"
try "nested too deep" "deep > $railgun" \
    'content file "Data/Items/Presets/Railgun": nested deeper than 128 levels'
try "number beyond a double" "edit $railgun 's/\"Penetrating\": 2/\"Penetrating\": 1e400/'" \
    "content file \"Data/Items/Presets/Railgun\": [json.exception.out_of_range.406] number overflow parsing '1e400'"
try "template nested too deep" \
    "deep > templates/Traps/Trap.json" \
    'content file "templates/Traps/Trap.json": nested deeper than 128 levels'
try "number beyond a float" "edit templates/Bullets/Bullet.json 's/\"bulletSize\": 0.05/\"bulletSize\": 1e300/'" \
    'templates/Bullets/Bullet.json: object "Bullet", field "BulletBase.bulletSize": number 1e+300 is too large'
try "fire path piece without a trigger" \
    "edit templates/Zones/FirePath.json 's#\"Effects/FirePathPiece\"#\"Effects/BulletHit\"#'" \
    'templates/Zones/FirePath.json: object "FirePath", field "FirePathZone.effectWithCollider": template "Effects/BulletHit" has no EffectTrigger on its root'
try "bullets that fly backwards, hang or vanish" \
    "edit $railgun '/\"BulletSpeed\"/,/}/s/\"MinValue\": 40/\"MinValue\": -40/;/\"Range\"/,/}/s/\"MaxValue\": 20/\"MaxValue\": 0/;s/\"Penetrating\": 2/\"Penetrating\": -1/'" \
    'Data/Items/Presets/Railgun.json: entry "Railgun": field "BulletSpeed": MinValue and MaxValue must be above 0' \
    'Data/Items/Presets/Railgun.json: entry "Railgun": field "Range": MinValue and MaxValue must be above 0' \
    'Data/Items/Presets/Railgun.json: entry "Railgun": field "Penetrating": must be 0 or more'
try "slot naming a missing child" \
    "edit templates/Weapons/Railgun.json 's#\"name\": \"Grip\"#\"name\": \"Grp\"#'" \
    'Data/Items/Presets/Railgun.json: entry "Railgun": field "BaseObjectTemplate.Slots[0].Name": template "Items/Weapons/Railgun" has no object named "Grip"'
try "part for a missing slot" "edit $railgun 's#\"Slot\": 0,#\"Slot\": 7,#'" \
    'Data/Items/Presets/Railgun.json: entry "Railgun": field "DefaultParts[0].Slot": 7 is not a SlotID of BaseObjectTemplate'
try "unknown \$type" "edit Data/Talents/Toughness.json 's/\"\$type\": \"[A-Za-z]*\"/\"\$type\": \"Bogus\"/'" \
    'Data/Talents.json: field "Items[2]": asset "Data/Talents/Toughness" of type BaseTalent could not be loaded: Data/Talents/Toughness.json: field "$type": "Bogus" is not a registered kind of BaseTalent'
try "item name without a text" "edit $railgun 's/\"railgun_noun\"/\"railgun_nuon\"/;/\"DPS\"/,/}/s/\"MinValue\": 85/\"MinValue\": -85/'" \
    'Data/Items/Presets/Railgun.json: entry "Railgun": field "ItemNameKey": no text "railgun_nuon" in translations.txt' \
    'Data/Items/Presets/Railgun.json: entry "Railgun": field "DPS": MinValue and MaxValue must be above 0'
try "negative bullet pool count" "edit Data/Weapons/BulletPool.json 's#\"Bullets/Bullet\": 300#\"Bullets/Bullet\": -300#'" \
    'Data/Weapons/BulletPool.json: entry "Bullets/Bullet": the count must be a whole number from 0 to 20000'
try "three faults" "$wrong_type && $misplaced && $reward" \
    "$wrong_type_line" "$misplaced_line" "$reward_line"
exit $failed

#!/bin/sh
# The grid tool shapes raw water in place and keeps everything else; a broken grid is listed and
# left as it was.
# Usage: fix_grid_check.sh ROOM_GRID WORK_DIR
set -u
tool=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 2
fail() { echo "FAIL: $1"; exit 1; }
{
  echo '{"name": "Pond", "LengthSize": "Small", "WidthSize": "Small", "StartPoint": 90}'
  i=0
  while [ $i -lt 17 ]; do
    case $i in
      3) echo "...~~~....." ;;
      4) echo "....~......" ;;
      8) echo ".....C....." ;;
      15) echo ".....S....." ;;
      *) echo "..........." ;;
    esac
    i=$((i + 1))
  done
} > "$work/pond.grid"
"$tool" check "$work/pond.grid" > "$work/out" && fail "raw water passed the check"
grep -q "4 water blocks do not match" "$work/out" || fail "the check did not count the raw water"
"$tool" fix "$work/pond.grid" > "$work/out" || fail "fix failed"
"$tool" check "$work/pond.grid" > "$work/out" || fail "the fixed grid does not pass"
sed -n 5p "$work/pond.grid" | grep -qx "...ewe....." || fail "row 4 is not a wall between two ends: $(sed -n 5p "$work/pond.grid")"
sed -n 6p "$work/pond.grid" | grep -qx "....e......" || fail "row 5 is not an end"
head -1 "$work/pond.grid" | grep -q '"StartPoint":90' || fail "the header lost its facing"
# A broken grid is named and kept.
printf '{"name": "Bad"}\n...\n' > "$work/bad.grid"
cp "$work/bad.grid" "$work/bad.copy"
"$tool" fix "$work/bad.grid" > "$work/out" && fail "a broken grid was fixed"
grep -q 'the header has no "LengthSize"' "$work/out" || fail "the fault was not named"
cmp -s "$work/bad.grid" "$work/bad.copy" || fail "the broken grid was rewritten"
echo "grid tool ok"

#!/bin/sh
# With no display named and no flag the game runs headless, says so in one line, and a frame
# count still ends it cleanly. Usage: no_display_check.sh STICKFIRE WORK_DIR
set -u
game=$1 work=$2
mkdir -p "$work" || exit 1
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --frames 30 --data-dir "$work" \
    > "$work/out" 2>&1
rc=$?
cat "$work/out"
[ "$rc" -eq 0 ] || { echo "exit $rc, not 0"; exit 1; }
[ "$(grep -c 'no display: running headless' "$work/out")" -eq 1 ] || exit 1
# Nothing of the window or sound libraries' own on the way.
! grep -q -e 'XDG_RUNTIME_DIR' -e 'ALSA lib' "$work/out"
